/* Prints the pointer's picture as the X server shows it now (XFixes):
 *   W H XHOT YHOT
 * then H lines of W characters, '#' for a drawn pixel (alpha 128 or more)
 * and '.' for a transparent one. Exits 1 when the display or the XFixes
 * extension is missing. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "cursor_image: cannot open the display\n");
        return 1;
    }
    int event_base = 0, error_base = 0;
    XFixesCursorImage* img = NULL;
    if (!XFixesQueryExtension(d, &event_base, &error_base) || !(img = XFixesGetCursorImage(d))) {
        fprintf(stderr, "cursor_image: no XFixes cursor image\n");
        XCloseDisplay(d);
        return 1;
    }
    printf("%d %d %d %d\n", img->width, img->height, img->xhot, img->yhot);
    for (int y = 0; y < img->height; ++y) {
        for (int x = 0; x < img->width; ++x) {
            const unsigned long argb = img->pixels[y * img->width + x];
            putchar(((argb >> 24) & 0xFF) >= 128 ? '#' : '.');
        }
        putchar('\n');
    }
    XFree(img);
    XCloseDisplay(d);
    return 0;
}
