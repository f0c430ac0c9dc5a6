Playlist for 星河调频, made 2026-03-01
[playlist]
NumberOfEntries=2
File1=http://radio.example.cn:8000/xinghe
Title1=星河调频
Length1=-1
File2=http://backup.example.cn/xinghe.mp3
Title2=星河调频 (备用)
Length2=-1
Version=2
