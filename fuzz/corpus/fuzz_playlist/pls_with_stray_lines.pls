junk
[Playlist]
file2=http://b
Title2=B / C
File1=http://a
NumberOfEntries=2
[other]
File3=x
