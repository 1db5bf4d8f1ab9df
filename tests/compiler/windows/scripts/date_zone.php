<?php
// Named time zones from the runtime's own database, across changes of
// daylight saving time and of the zones' rules.
date_default_timezone_set('Asia/Shanghai');
echo date_default_timezone_get(), "\n";
echo date('Y-m-d H:i:s T P', 1700000000), "\n";
foreach (['America/New_York', 'Europe/Berlin', 'Australia/Sydney', 'Asia/Kolkata', 'UTC'] as $name) {
    $zone = new DateTimeZone($name);
    foreach ([1678600000, 1678700000, 1699100000, 1699300000] as $t) {
        $d = (new DateTime("@$t"))->setTimezone($zone);
        echo $name, ' ', $d->format('Y-m-d H:i:s T P I'), "\n";
    }
}
$d = new DateTime('2024-02-29 12:00', new DateTimeZone('Europe/London'));
$d->modify('+1 year');
echo $d->format(DATE_ATOM), "\n";
$i = (new DateTime('2000-01-01'))->diff(new DateTime('2024-03-10 02:30:00'));
echo $i->format('%y years %m months %d days %h hours'), "\n";
echo mktime(0, 0, 0, 7, 1, 2023), ' ', gmdate('D, d M Y', 86400 * 365), "\n";
$period = new DatePeriod(new DateTime('2023-03-24'), new DateInterval('P1D'), 4);
foreach ($period as $day) {
    echo $day->format('D j M '), '';
}
echo "\n", json_encode((new DateTimeZone('Asia/Tokyo'))->getLocation()['country_code']), "\n";
echo strtotime('last monday of january 2025 noon UTC'), "\n";
