/* The pen library of the airpen device: open, poll one sample, upload the
 * memory unit into "temp@work", erase the memory unit, close. All functions
 * use the C calling convention and return an int32 status. */
#pragma once

#include <stdint.h>

#if defined(__GNUC__)
#define DIGITALPEN_EXPORT __attribute__((visibility("default")))
#else
#define DIGITALPEN_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 1: pen ready; -12: pen not connected; other values: not usable. */
DIGITALPEN_EXPORT int32_t DigitalPen_Open(int32_t window);
DIGITALPEN_EXPORT int32_t DigitalPen_Close(void);
/* 0: no sample; 1: one sample written (status 1 down, 2 move, 3 up,
 * 16 battery low, 19 USB connection lost; x, y raw device units). */
DIGITALPEN_EXPORT int32_t DigitalPen_GetData(int16_t* status, int16_t* x, int16_t* y);
/* 1: the memory unit is written into "temp@work" in the current folder;
 * -1 .. -7: failure. Blocks until done. */
DIGITALPEN_EXPORT int32_t DigitalPen_UpLoad(void);
/* 1: every page of the memory unit erased; -2, -7, -8: failure. */
DIGITALPEN_EXPORT int32_t DigitalPen_Erase(void);
/* Not in the airpen's library, which its callers must allow for: the
 * reason for the last call that failed, one UTF-8 line ("" when the last
 * call did not fail), valid until the next call. */
DIGITALPEN_EXPORT const char* DigitalPen_LastError(void);

#ifdef __cplusplus
}
#endif
