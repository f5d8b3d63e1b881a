/* ScrivanEx: on-line recognition of one handwritten Japanese character.
 *
 * Open the library once on a base path, then recognise, learn or look up
 * pairs any number of times, then close it. All state is process-global and
 * the library serves one call at a time. Every buffer belongs to the caller.
 *
 * Character codes are Shift-JIS (code page 932); a code held in an integer
 * is high byte << 8 | low byte. Paths are Shift-JIS text.
 */
#ifndef SCRIVANEX_H
#define SCRIVANEX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SCRIVAN_EXPORT __attribute__((visibility("default")))

/* Pen point codes. */
enum { PenDown = 1, PenMove = 2, PenUp = 3 };

/* One pen point: 6 bytes, little-endian, device units, y grows downwards. */
#pragma pack(push, 1)
typedef struct PenPoint {
    int16_t code;
    int16_t x;
    int16_t y;
} PenPoint;
#pragma pack(pop)

/* One recognition result: the code as a NUL-terminated Shift-JIS string and
 * its distance (smaller is better). Callers pass arrays of at least 10. */
typedef struct Candidate {
    char text[16];
    double measure;
} Candidate;

#ifdef __cplusplus
static_assert(sizeof(PenPoint) == 6, "PenPoint is a 6-byte record");
static_assert(sizeof(Candidate) == 24, "Candidate is a 24-byte record");
static_assert(__builtin_offsetof(Candidate, measure) == 16, "measure lies at byte 16");
#else
_Static_assert(sizeof(PenPoint) == 6, "PenPoint is a 6-byte record");
_Static_assert(sizeof(Candidate) == 24, "Candidate is a 24-byte record");
#endif

/* basePath: Shift-JIS folder ending in a separator. 1 opened; -11 a data file
 * cannot be opened; -12 a mapping cannot be created (empty file); -13 a view
 * cannot be mapped; -14 a table cannot be allocated. */
SCRIVAN_EXPORT int Scrivan_Library_Open(const char* basePath);
/* 1 closed; -1 not open. */
SCRIVAN_EXPORT int Scrivan_Library_Close(void);

/* 1 candidates written (best first, at most 10); 2 two-character result in
 * records 0 and 1; 0 nothing found; -1 not open; -4 last record is not
 * PenUp; -5 fewer than 2 points. */
SCRIVAN_EXPORT int Scrivan_Pattern_Recognition(int nPoints, const PenPoint* points, Candidate* out);
SCRIVAN_EXPORT int Daze_Pat_Recoh(int nPoints, const PenPoint* points, Candidate* out);
SCRIVAN_EXPORT int Daze_Pat_Recoi(int nPoints, const PenPoint* points, Candidate* out);

/* Learns the points as a pattern of `code` (one or two Shift-JIS characters).
 * 1 learned; -1 not open; -4, -5 as for recognition; -20 a data file cannot
 * be opened; -21 a data file cannot be written. */
SCRIVAN_EXPORT int Scrivan_Pattern_Entry(int nPoints, const PenPoint* points, const char* code);
/* Re-bases the library on its own folder and reloads the classes listed
 * there. 1 done; -1 not open; -9 the library file is not found. */
SCRIVAN_EXPORT int Daze_Entry_Enable(void);
/* Appends `code` and the last normalised pattern to the day's pattern log. */
SCRIVAN_EXPORT int PatternWrite(const char* code);
/* 1 when (first, second, whole) is an entry of the pair dictionary of the
 * direction (0 horizontal, otherwise vertical); 0 otherwise. */
SCRIVAN_EXPORT int JishoCheck(int16_t direction, uint16_t first, uint16_t second, uint16_t whole);

#ifdef __cplusplus
}
#endif

#endif /* SCRIVANEX_H */
