<?php
// GBK (code page 936) through mbstring, which Debian's php lacks here: the
// expected output sits beside this script.
$gbk = "\xd6\xd0\xce\xc4\xb1\xe0\xb3\xcc ABC"; // 中文编程 ABC
$utf8 = mb_convert_encoding($gbk, 'UTF-8', 'GBK');
echo $utf8, ' ', bin2hex(mb_convert_encoding('中文', 'CP936', 'UTF-8')), "\n";
var_dump(mb_strlen($gbk, 'GBK'), mb_substr($utf8, 2, 3, 'UTF-8'), mb_strtoupper('abc中文', 'UTF-8'));
var_dump(mb_check_encoding($gbk, 'GBK'), mb_check_encoding("\xd6", 'GBK'), mb_strwidth('中文ab', 'UTF-8'));
var_dump(mb_detect_encoding($utf8, ['ASCII', 'UTF-8', 'GBK'], true), mb_internal_encoding());
// A lead byte with nothing after it becomes "?"; 0x80 is the euro sign in
// code page 936.
echo bin2hex(mb_convert_encoding("\xd6\xd0\xd6", 'UTF-8', 'GBK')), ' ',
    bin2hex(mb_convert_encoding("\x80", 'UTF-8', 'CP936')), "\n";
echo implode('|', mb_str_split('中文ab', 1, 'UTF-8')), "\n";
