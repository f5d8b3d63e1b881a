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

/* Result codes. 1 or 2 are successes, 0 means nothing was found. */
#define SCRIVAN_OK 1
#define SCRIVAN_TWO_CHARACTERS 2
#define SCRIVAN_NOTHING_FOUND 0
#define SCRIVAN_E_NOT_OPEN (-1)
#define SCRIVAN_E_NO_PENUP (-4)          /* the last record is not PenUp */
#define SCRIVAN_E_TOO_FEW_POINTS (-5)    /* fewer than 2 points, or no points */
#define SCRIVAN_E_NO_LIBRARY_FILE (-9)
#define SCRIVAN_E_CANNOT_OPEN (-11)      /* a data file is missing or not a regular file, or the base path is unusable */
#define SCRIVAN_E_CANNOT_MAP (-12)       /* a data file is empty, or damaged or truncated */
#define SCRIVAN_E_CANNOT_VIEW (-13)
#define SCRIVAN_E_NO_MEMORY (-14)
#define SCRIVAN_E_FILE_NOT_OPENED (-20) /* learning: a data file cannot be opened */
#define SCRIVAN_E_FILE_NOT_WRITTEN (-21) /* learning: a data file cannot be written */

/* basePath: Shift-JIS folder ending in '\' or '/', at most 218 bytes.
 * 1 opened; -11 a data file cannot be opened (also one that is not a
 * regular file, and a base path that is too long); -12 a data file is empty
 * or its contents do not fit its format; -13 a view cannot be mapped; -14 a
 * table cannot be allocated. A failed open changes nothing: an open library
 * stays open on its old tables. */
SCRIVAN_EXPORT int Scrivan_Library_Open(const char* basePath);
/* 1 closed; -1 not open. */
SCRIVAN_EXPORT int Scrivan_Library_Close(void);

/* 1 candidates written (best first, at most 10); 2 two-character result in
 * records 0 and 1; 0 nothing found (more than 50 strokes, more than 64,000
 * points, no data for the stroke count, or a NULL `out`); -1 not open; -4
 * last record is not PenUp; -5 fewer than 2 points. Records 0 and 1 of
 * `out` are read before they are written: the previous reading left in them
 * takes part in this one. `out` holds at least 10 records. */
SCRIVAN_EXPORT int Scrivan_Pattern_Recognition(int nPoints, const PenPoint* points, Candidate* out);
/* As above, leaving out symbols and the neural-net re-decision (mode H). */
SCRIVAN_EXPORT int Daze_Pat_Recoh(int nPoints, const PenPoint* points, Candidate* out);
/* As above, scaling the pattern to a standard stroke size first (mode I). */
SCRIVAN_EXPORT int Daze_Pat_Recoi(int nPoints, const PenPoint* points, Candidate* out);

/* Learns the points as a pattern of `code` (one Shift-JIS double-byte
 * character, or two when the text has 4 bytes or more). The mode of the last
 * recognition call stays in force. 1 learned; 0 not learned: more than 33
 * strokes or more than 64,000 points (no class can hold the pattern), or a
 * code text that is not a double-byte character (shorter than 2 bytes, or
 * bytes such as FF FF, "AB" or 81 20); -1 not open; -4, -5 as for
 * recognition; -20 a data file cannot be opened; -21 a data file cannot be
 * written, or the learning of another process into the same data tree did
 * not end within 10 seconds. A call that does not answer 1 leaves the data
 * files as they were. Learnings of several processes into one data tree
 * take turns and each sees what the others learned. */
SCRIVAN_EXPORT int Scrivan_Pattern_Entry(int nPoints, const PenPoint* points, const char* code);
/* Re-bases the library on the folder of the library file and reloads the
 * classes listed there. 1 done; -1 not open; -9 the folder of the library
 * file cannot be found or used. */
SCRIVAN_EXPORT int Daze_Entry_Enable(void);
/* Appends `code` and the last normalised pattern to the day's pattern log.
 * Always 1. */
SCRIVAN_EXPORT int PatternWrite(const char* code);
/* 1 when (first, second, whole) is an entry of the pair dictionary of the
 * direction (0 horizontal, otherwise vertical); 0 otherwise. */
SCRIVAN_EXPORT int JishoCheck(int16_t direction, uint16_t first, uint16_t second, uint16_t whole);

#ifdef __cplusplus
}
#endif

#endif /* SCRIVANEX_H */
