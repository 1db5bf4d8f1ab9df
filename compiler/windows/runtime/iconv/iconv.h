/* iconv's interface for the Windows runtime, over Windows' code-page
 * functions: mingw-w64 has no iconv, and ext/iconv needs only these three
 * calls. Charsets are named as glibc names them; "//TRANSLIT" and
 * "//IGNORE" may follow the target's name. */
#ifndef QUILLET_ICONV_H
#define QUILLET_ICONV_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct quillet_iconv* iconv_t;

/* A converter from `from` to `to`; (iconv_t)-1 with errno EINVAL when
 * either charset is unknown. */
iconv_t iconv_open(const char* to, const char* from);

/* Converts as much of the input as fits, moving the pointers past what was
 * read and written. Returns the number of characters replaced or left out,
 * or (size_t)-1 with errno E2BIG (output full), EILSEQ (an invalid or
 * unrepresentable character: *in points at it) or EINVAL (the input ends
 * inside a character). With "//IGNORE" such characters are passed over
 * silently and counted. With no input it ends the output (nothing to write
 * for these stateless charsets) and starts afresh. */
size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left);

int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
