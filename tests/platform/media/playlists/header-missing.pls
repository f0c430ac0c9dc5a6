NumberOfEntries=2
File1=http://radio.example.com/harbour.mp3
Title1=Harbour Night
File2=http://radio.example.com/harbour.aac
Version=2
