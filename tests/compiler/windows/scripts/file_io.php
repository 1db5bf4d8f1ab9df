<?php
// Files beside the program: written, read back byte for byte, appended to,
// listed and removed again. Only names are printed, not the folder.
$dir = __DIR__ . DIRECTORY_SEPARATOR . 'data';
var_dump(is_dir($dir), mkdir($dir), is_dir($dir));
$file = $dir . DIRECTORY_SEPARATOR . 'notes.txt';
$bytes = "line 1\nline 2\r\nbinary \x00\xff\x80 end\n中文\n";
var_dump(file_put_contents($file, $bytes), filesize($file), file_get_contents($file) === $bytes);
var_dump(file_put_contents($file, "appended\n", FILE_APPEND), filesize($file));
$lines = file($file, FILE_IGNORE_NEW_LINES);
var_dump(count($lines), $lines[0], $lines[4]);
$h = fopen($file, 'r+');
fseek($h, 5);
fwrite($h, '#');
rewind($h);
echo fgets($h);
var_dump(ftell($h), feof($h), fstat($h)['size']);
fclose($h);
var_dump(copy($file, "$dir/copy.txt"), rename("$dir/copy.txt", "$dir/moved.txt"));
$names = scandir($dir);
echo implode(',', $names), "\n";
var_dump(file_exists("$dir/copy.txt"), is_file("$dir/moved.txt"), is_readable($file));
$csv = fopen("$dir/table.csv", 'w');
fputcsv($csv, ['a', 'b c', 'd"e']);
fputcsv($csv, [1, 2.5, true]);
fclose($csv);
echo file_get_contents("$dir/table.csv");
var_dump(basename(tempnam($dir, 'tmp')) !== '', count(glob("$dir/*.txt")));
foreach (glob("$dir/*") as $f) {
    unlink($f);
}
var_dump(rmdir($dir), file_exists($dir));
var_dump(@file_get_contents("$dir/missing.txt"));
echo basename(__FILE__), "\n";
