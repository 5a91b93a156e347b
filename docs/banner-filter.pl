#!/usr/bin/perl
# Doxygen input filter: turns a header's banner, the leading "// name: what it
# holds" comment and the "//" lines continuing it, into the header's \file
# documentation. The banner keeps its line count so warnings point at the
# right lines.
use strict;
use warnings;

local $/;
my $text = <>;
(my $file = $ARGV) =~ s{.*/}{};
$text =~ s{\A// *\S+?: ([^\n]*\n(?://[^\n]*\n)*)}{
    my $banner = $1;
    $banner =~ s{^// ?}{}mg;
    $banner =~ s{\n\z}{ */\n};
    "/** \\file $file $banner";
}e;
print $text;
