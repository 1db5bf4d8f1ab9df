<?php
// 第一行注释，with full-width punctuation：“引号”
/* a block comment
 * over three lines
 */
$name = “张三”；
echo（$name，“说：你好”）；
function add($a, $b) { return $a + $b; }
$x = add(1, 2.5) * .5 - 3.14;
if ($x ≠ 12.5 && $y ＝ 7 || $z － 1) {
	$s = "a//b" . "c";
	$t = "unclosed (quote, here
}
$arr[3] = [1,2,3];
$q = 'single (quoted)';
$u = "x" + "y";
print  ("two  spaces")；
$emoji = "😀 and é and Ø";
foo (1); bar(2)；baz ( 3 )
$k=-1+1e3+0x10;

   
?>
