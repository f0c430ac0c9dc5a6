[playlist]
File1=http://radio.example.cn/chenguang.mp3
Title1=晨光之声
NumberOfEntries=1
