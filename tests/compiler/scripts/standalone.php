<?php
$data = json_decode('{"name":"Quillet","list":[1,2,3]}', true);
echo json_encode(["n" => $data["name"], "sum" => array_sum($data["list"])]), "\n";
echo preg_replace_callback("/\d+/", fn($m) => $m[0] * 2, "a1b22c333"), "\n";
var_dump(ctype_alpha("abc"), ctype_digit("12a"));
$d = new DateTime("2024-03-10 12:00:00", new DateTimeZone("Asia/Shanghai"));
$d->setTimezone(new DateTimeZone("America/New_York"));
echo $d->format("Y-m-d H:i T"), "\n";
echo iconv("GBK", "UTF-8", "\xC4\xE3\xBA\xC3"), " ", bin2hex(iconv("UTF-8", "GBK", "中文")), "\n";
echo hash("sha256", "abc"), " ", hash("crc32b", "abc"), "\n";
file_put_contents(__DIR__ . "/note.txt", "line 1\nline 2\n");
echo count(file(__DIR__ . "/note.txt")), " ", filesize(__DIR__ . "/note.txt"), "\n";
echo basename($argv[0]), " ", basename(__FILE__), "\n";
