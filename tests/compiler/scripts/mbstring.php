<?php
// 多字节字符串：GBK 与 UTF-8 的长度、截取与转换
$gbk = "中文字符串abc";
echo mb_strlen($gbk, "GBK"), " ", strlen($gbk), "\n";
echo bin2hex(mb_substr($gbk, 1, 2, "GBK")), "\n";
$utf8 = mb_convert_encoding($gbk, "UTF-8", "GBK");
echo mb_strlen($utf8, "UTF-8"), " ", bin2hex($utf8), "\n";
echo mb_convert_encoding(mb_substr($utf8, 2, 3, "UTF-8"), "GBK", "UTF-8"), "\n";
echo mb_strtoupper("abc中文", "GBK"), "\n";
echo mb_strwidth("中文ab", "GBK"), " ", mb_internal_encoding(), "\n";
var_dump(mb_check_encoding("\xff\xff", "GBK"), extension_loaded("mbstring"));
