# Doxygen input filter for the guides: Doxygen makes no anchors of its own for
# Markdown headings, so each heading gets the anchor a web view of the file
# gives it, prefixed with the guide's name, and links are rewritten to match.
use strict;
use warnings;
my ($page) = $ARGV[0] =~ m{([^/]+)\.md$};
$page = lc $page;
my $fence = 0;
sub anchor { my ($file, $frag) = @_; return lc($file) . '-' . $frag; }
while (my $line = <>) {
    $fence = !$fence if $line =~ /^```/;
    if (!$fence && $line =~ /^(#{2,}) (.*?)\s*$/) {
        my ($hashes, $title) = ($1, $2);
        (my $id = lc $title) =~ s/[^a-z0-9 -]//g;
        $id =~ s/^\s+|\s+$//g;
        $id =~ s/ /-/g;
        $line = "$hashes $title {#" . anchor($page, $id) . "}\n";
    } elsif (!$fence) {
        $line =~ s{\]\(#([a-z0-9-]+)\)}{"](#" . anchor($page, $1) . ")"}ge;
        $line =~ s{\]\((?:docs/)?(\w+)\.md#([a-z0-9-]+)\)}{"](#" . anchor($1, $2) . ")"}ge;
    }
    print $line;
}
