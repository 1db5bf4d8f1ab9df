/* Appended to PHP's Windows configuration template: what its own Windows
 * build would add for the extensions we build, and what differs with GCC. */

#define PHP_COMPILER_ID "GCC"
#define PHP_BUILD_COMPILER "GCC " __VERSION__
#define PHP_BUILD_ARCH "x64"
/* The GNU linker: a Microsoft linker version would make start-up look
 * for vcruntime140.dll. */
#define PHP_LINKER_MAJOR 2
#define PHP_LINKER_MINOR 40
#define CONFIGURE_COMMAND ""
#define PHP_CONFIG_FILE_SCAN_DIR ""

#define HAVE_STRNLEN 1
#define HAVE_GAI_STRERROR 1
#define HAVE_IPV6 1
/* GCC knows __attribute__((target)), which the SIMD code paths need. */
#define HAVE_FUNC_ATTRIBUTE_TARGET 1
/* As PHP's autoconf build finds for GCC on x86-64: the hybrid VM keeps its
 * frame and opline in r14 and r15, which Windows' x64 calls preserve too. */
#define HAVE_GCC_GLOBAL_REGS 1

#define PHP_USE_PHP_CRYPT_R 1
#define PHP_MHASH_BC 1
#define HAVE_TIMELIB_CONFIG_H 1
#define HAVE_BUNDLED_PCRE 1
#define PCRE2_CODE_UNIT_WIDTH 8
#define PCRE2_STATIC 1
#define HAVE_PCRE_JIT_SUPPORT 1
#define HAVE_CTYPE 1
#define HAVE_TOKENIZER 1
#define HAVE_BCMATH 1
#define HAVE_CALENDAR 1
#define HAVE_ZLIB 1
#define HAVE_MBSTRING 1
#define HAVE_ICONV 1
/* ext/iconv runs on our iconv over Windows' code-page functions. */
#define PHP_ICONV_IMPL "Windows code pages"

/* A Windows error code that mingw-w64 10's <winerror.h> lacks. */
#define ERROR_DIRECTORY_NOT_SUPPORTED 336L
