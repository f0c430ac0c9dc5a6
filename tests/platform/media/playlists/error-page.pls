<!DOCTYPE html>
<html lang="zh-CN">
<head><meta charset="utf-8"><title>404</title></head>
<body><h1>页面不存在</h1><p>File1=http://radio.example.cn/old.mp3</p></body>
</html>
