/* What PHP's DllMain does when PHP is a DLL; a static program has no
 * DllMain for it, so the runtime calls this first. */

#include "php.h"
#include "win32/ioutil.h"
#include "win32/time.h"

int quillet_windows_start(void) {
    php_win32_init_gettimeofday();
    return php_win32_ioutil_init() ? 0 : -1;
}
