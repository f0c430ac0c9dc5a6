

[playlist]
File1=http://radio.example.com/night
Length1=-1
NumberOfEntries=1
