/* What PHP's Windows build writes for timelib: its memory through PHP's. */
#include "config.w32.h"
#include <inttypes.h>
#include <stdint.h>
#include "zend.h"
#define timelib_malloc emalloc
#define timelib_realloc erealloc
#define timelib_calloc ecalloc
#define timelib_strdup estrdup
#define timelib_strndup estrndup
#define timelib_free efree
