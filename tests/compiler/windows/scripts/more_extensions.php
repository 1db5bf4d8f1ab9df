<?php
// session (in files beside the program), exif's tables, ftp's functions
// and shared memory through shmop.
session_save_path(__DIR__);
var_dump(session_start(), session_id() !== '', session_status());
$_SESSION['visits'] = ($_SESSION['visits'] ?? 0) + 1;
session_write_close();
$files = glob(__DIR__ . '/sess_*');
var_dump(count($files), str_contains(file_get_contents($files[0]), 'visits|i:1;'));
array_map('unlink', $files);
var_dump(exif_tagname(0x010F), exif_tagname(0x8769), function_exists('ftp_connect'));
$id = shmop_open(0x5171, 'c', 0644, 64);
var_dump(shmop_size($id), shmop_write($id, 'shared', 0), shmop_read($id, 0, 6));
shmop_delete($id);
