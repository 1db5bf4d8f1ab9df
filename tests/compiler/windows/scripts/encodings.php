<?php
// GBK (code page 936) and Unicode forms through iconv, and back.
$gbk = "\xd6\xd0\xce\xc4\xb1\xe0\xb3\xcc ABC"; // 中文编程 ABC
$utf8 = iconv('GBK', 'UTF-8', $gbk);
echo $utf8, ' ', bin2hex($utf8), "\n";
echo bin2hex(iconv('UTF-8', 'GBK', $utf8)), ' ', bin2hex(iconv('UTF-8', 'CP936', '一二三')), "\n";
var_dump(iconv_strlen($gbk, 'GBK'), iconv_substr($utf8, 1, 2, 'UTF-8'), iconv_strpos($utf8, 'A', 0, 'UTF-8'));
var_dump(@iconv('GBK', 'UTF-8', "\xd6"), @iconv('UTF-8', 'GBK', "\xff"), @iconv('UTF-8', 'ASCII', 'a中b'));
var_dump(iconv('UTF-8', 'ASCII//IGNORE', 'a中b'), iconv('UTF-8', 'ISO-8859-1', 'café'));
echo bin2hex(iconv('UTF-8', 'UTF-16LE', 'a中')), ' ', bin2hex(iconv('UTF-8', 'UTF-16BE', 'a中')), ' ',
    bin2hex(iconv('UTF-8', 'UCS-2', 'a中')), ' ', bin2hex(iconv('UTF-8', 'UTF-32LE', '😀')), "\n";
echo iconv('UTF-16LE', 'UTF-8', "\x61\x00\x2d\x4e\x3d\xd8\x00\xde"), "\n";
echo iconv_mime_decode('=?GBK?B?1tDOxA==?=', 0, 'UTF-8'), "\n";
var_dump(@iconv('UTF-8', 'NO-SUCH-CHARSET', 'x'));
