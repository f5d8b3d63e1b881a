/* Sorvan: segmentation of a handwritten page into lines and characters.
 *
 * Open the library once on the base path of the recognition data, then cut
 * any number of pages or register patterns, then close it. All state is
 * process-global and the library serves one call at a time. Every buffer
 * belongs to the caller.
 */
#ifndef SORVAN_H
#define SORVAN_H

#include "ScrivanEx.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SORVAN_EXPORT __attribute__((visibility("default")))

/* The most bytes Sorvan_Exe writes into `out`: 2 bytes per cell of the
 * page's used grid rectangle plus one 0 byte. */
#define SORVAN_TEXT_CAPACITY 2500

/* basePath: Shift-JIS folder ending in a separator, under which the
 * recognition library finds its data files. >= 0 opened; -20 already open;
 * otherwise the failure code of Scrivan_Library_Open (-11 to -14). */
SORVAN_EXPORT int Sorvan_Open(const char* basePath);

/* Segments and recognises one page of pen points. On success writes the used
 * rectangle of the page's character grid into `out` (rows top to bottom,
 * cells left to right, two Shift-JIS bytes per cell, 0x81 0x40 for an empty
 * cell, then one 0 byte), the cells per line and the number of lines, and
 * returns the number of cells. `out` must hold SORVAN_TEXT_CAPACITY bytes.
 * Failures write nothing: -1 not open; -2 out of memory; -3 the last stroke
 * has a single point; -4 inconsistent point codes (first not PenDown, second
 * not PenMove or last not PenUp); -5 fewer than 4 points (or no points);
 * -6 the text would need more than SORVAN_TEXT_CAPACITY bytes (or an output
 * pointer is null); -7 a character found no free cell left in its row of the
 * grid (a line written over and over again), so the text would lack it. */
SORVAN_EXPORT int Sorvan_Exe(int nPoints, const PenPoint* points, int* charsPerLine, int* lineCount,
                             char* out);

/* Learns the points as a pattern of `code`; the result of
 * Scrivan_Pattern_Entry, unchanged. */
SORVAN_EXPORT int Sorvan_Entry(int nPoints, const PenPoint* points, const char* code);

/* Closes the recognition library; its result, unchanged. */
SORVAN_EXPORT int Sorvan_Close(void);

#ifdef __cplusplus
}
#endif

#endif /* SORVAN_H */
