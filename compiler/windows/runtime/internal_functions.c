/* The extensions built into the Windows runtime, in the order PHP starts
 * them: each one after those it depends on. */

#include "php.h"
#include "php_main.h"
#include "zend_modules.h"

#include "ext/bcmath/php_bcmath.h"
#include "ext/calendar/php_calendar.h"
#include "ext/ctype/php_ctype.h"
#include "ext/date/php_date.h"
#include "ext/exif/php_exif.h"
#include "ext/filter/php_filter.h"
#include "ext/ftp/php_ftp.h"
#include "ext/hash/php_hash.h"
#include "ext/iconv/php_iconv.h"
#include "ext/json/php_json.h"
#include "ext/mbstring/mbstring.h"
#include "ext/pcre/php_pcre.h"
#include "ext/random/php_random.h"
#include "ext/reflection/php_reflection.h"
#include "ext/session/php_session.h"
#include "ext/shmop/php_shmop.h"
#include "ext/spl/php_spl.h"
#include "ext/standard/php_standard.h"
#include "ext/tokenizer/php_tokenizer.h"
#include "ext/zlib/php_zlib.h"

/* Each entry is the module entry pointer from its extension's header, so adding an extension takes
   both its include and a slot here after every extension it needs. */
static zend_module_entry* const builtin_extensions[] = {
    phpext_date_ptr,     phpext_pcre_ptr,       phpext_hash_ptr,     phpext_json_ptr,
    phpext_random_ptr,   phpext_reflection_ptr, phpext_spl_ptr,      phpext_standard_ptr,
    phpext_ctype_ptr,    phpext_tokenizer_ptr,  phpext_filter_ptr,   phpext_bcmath_ptr,
    phpext_calendar_ptr, phpext_zlib_ptr,       phpext_mbstring_ptr, phpext_iconv_ptr,
    phpext_session_ptr,  phpext_exif_ptr,       phpext_ftp_ptr,      phpext_shmop_ptr,
};

/* The count comes from sizeof at compile time, so it follows any edit to the array without a
   separate constant; with the 20 entries above it is 20. */
PHPAPI int php_register_internal_extensions(void) {
    /* Whatever php_register_extensions answers is passed back unchanged. */
    return php_register_extensions(builtin_extensions,
                                   sizeof builtin_extensions / sizeof builtin_extensions[0]);
}
