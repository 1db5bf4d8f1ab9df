<?php
// What server_vars.php checks, less the environment's own variables.
var_dump(count($_GET), count($_POST), count($_COOKIE), count($_FILES));
var_dump(getenv('QUILLET_PARITY'), $_SERVER['QUILLET_PARITY'] ?? null, $_ENV);
var_dump($_SERVER['PHP_SELF'], $_SERVER['SCRIPT_NAME'], $_SERVER['SCRIPT_FILENAME'],
    $_SERVER['PATH_TRANSLATED'], $_SERVER['DOCUMENT_ROOT'], $_SERVER['argv'], $_SERVER['argc']);
var_dump(is_float($_SERVER['REQUEST_TIME_FLOAT']), is_int($_SERVER['REQUEST_TIME']));
var_dump(headers_sent(), headers_list());
header('X-Test: 1');
var_dump(headers_list(), http_response_code(), PHP_SAPI);
