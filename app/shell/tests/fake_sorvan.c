/* A segmentation library that stands in for libSorvan.so in the tests of
 * the library opening and of the recognise command: Sorvan_Open answers the
 * number in FAKE_SORVAN_OPEN; Sorvan_Exe answers the number in
 * FAKE_SORVAN_EXE without writing anything, or, without it, the page text
 * FAKE_SORVAN_CELLS (hexadecimal Shift-JIS cells, row after row) in lines of
 * FAKE_SORVAN_PER_LINE cells. With FAKE_SORVAN_POINTS naming a file, it
 * writes there the number of points it was given and the first and the last
 * of them ("n code x y code x y").
 * It stands in for libScrivanEx.so as well: its reading calls answer the
 * number in FAKE_SCRIVAN_READ (1 without it) and, on a success, the one
 * candidate FAKE_SCRIVAN_CODE (hexadecimal Shift-JIS, あ without it). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

__attribute__((visibility("default"))) int Sorvan_Open(const char* basePath) {
    (void)basePath;
    const char* v = getenv("FAKE_SORVAN_OPEN");
    return v ? atoi(v) : 1;
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

__attribute__((visibility("default"))) int Sorvan_Exe(int nPoints, const void* points, int* charsPerLine,
                                                       int* lineCount, char* out) {
    const char* log = getenv("FAKE_SORVAN_POINTS");
    if (log && nPoints > 0) {
        const short* p = (const short*)points;
        const short* last = p + 3 * (nPoints - 1);
        FILE* f = fopen(log, "w");
        if (f) {
            fprintf(f, "%d %d %d %d %d %d %d", nPoints, p[0], p[1], p[2], last[0], last[1], last[2]);
            fclose(f);
        }
    }
    const char* result = getenv("FAKE_SORVAN_EXE");
    if (result) return atoi(result);
    const char* hex = getenv("FAKE_SORVAN_CELLS");
    const char* per = getenv("FAKE_SORVAN_PER_LINE");
    if (!hex || !per || atoi(per) < 1) return 0;
    const int cells = (int)(strlen(hex) / 4);
    if (2 * cells + 1 > 2500) return -6;
    for (int i = 0; i < 2 * cells; ++i) out[i] = (char)(HexDigit(hex[2 * i]) << 4 | HexDigit(hex[2 * i + 1]));
    out[2 * cells] = '\0';
    *charsPerLine = atoi(per);
    *lineCount = cells / atoi(per);
    return cells;
}

__attribute__((visibility("default"))) int Sorvan_Close(void) { return 1; }

__attribute__((visibility("default"))) int Scrivan_Library_Open(const char* basePath) {
    (void)basePath;
    return 1;
}

__attribute__((visibility("default"))) int Scrivan_Library_Close(void) { return 1; }

/* Candidate records: 16 bytes of text, then the distance. */
static int FakeRead(void* out) {
    const char* result = getenv("FAKE_SCRIVAN_READ");
    const int r = result ? atoi(result) : 1;
    if (r < 1) return r;
    const char* hex = getenv("FAKE_SCRIVAN_CODE");
    if (!hex || strlen(hex) < 4) hex = "82A0";
    char* c = (char*)out;
    for (int k = 0; k < 10; ++k) {
        memset(c + 24 * k, 0, 24);
        c[24 * k] = (char)(HexDigit(hex[0]) << 4 | HexDigit(hex[1]));
        c[24 * k + 1] = (char)(HexDigit(hex[2]) << 4 | HexDigit(hex[3]));
        const double measure = 100.0 + k;
        memcpy(c + 24 * k + 16, &measure, sizeof measure);
    }
    return r;
}

__attribute__((visibility("default"))) int Scrivan_Pattern_Recognition(int nPoints, const void* points, void* out) {
    (void)nPoints;
    (void)points;
    return FakeRead(out);
}

__attribute__((visibility("default"))) int Daze_Pat_Recoh(int nPoints, const void* points, void* out) {
    (void)nPoints;
    (void)points;
    return FakeRead(out);
}
