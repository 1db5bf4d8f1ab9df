<?php
// The extensions people reach for, each used once; output compared with php.
$doc = new DOMDocument();
$doc->loadXML('<list><item id="1">one</item><item id="2">two</item></list>');
echo $doc->getElementsByTagName('item')->length, ' ', $doc->documentElement->lastChild->textContent, "\n";
$xml = simplexml_load_string('<a><b>x</b><b>y</b></a>');
echo count($xml->b), ' ', (string) $xml->b[1], "\n";
$w = new XMLWriter();
$w->openMemory();
$w->writeElement('n', '1 < 2');
echo $w->outputMemory(), "\n";

$db = new PDO('sqlite::memory:');
$db->exec('CREATE TABLE t (k TEXT, v INTEGER)');
$db->exec("INSERT INTO t VALUES ('a', 1), ('b', 2)");
echo $db->query('SELECT SUM(v) FROM t')->fetchColumn(), "\n";
$file = __DIR__ . '/extensions.sqlite';
@unlink($file);
$lite = new SQLite3($file);
$lite->exec('CREATE TABLE n (x)');
$lite->exec('INSERT INTO n VALUES (42)');
echo $lite->querySingle('SELECT x FROM n'), "\n";
$lite->close();
unlink($file);

$zipFile = __DIR__ . '/extensions.zip';
@unlink($zipFile);
$zip = new ZipArchive();
$zip->open($zipFile, ZipArchive::CREATE);
$zip->addFromString('hello.txt', 'hello zip');
$zip->close();
$zip->open($zipFile);
echo $zip->numFiles, ' ', $zip->getFromName('hello.txt'), "\n";
$zip->close();
unlink($zipFile);

echo bcadd('123456789012345678901234567890', '987654321098765432109876543210'), "\n";

$page = __DIR__ . '/extensions.txt';
file_put_contents($page, "fetched by curl\n");
$c = curl_init('file://' . $page);
curl_setopt($c, CURLOPT_RETURNTRANSFER, true);
echo curl_exec($c);
unlink($page);
