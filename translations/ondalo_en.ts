<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>云雀星网络收音机</source>
        <translation>Ondalo Internet Radio</translation>
    </message>
    <message>
        <source>实用版 V1.0</source>
        <translation>Standard V1.0</translation>
    </message>
    <message>
        <source>作者：</source>
        <translation>Author: </translation>
    </message>
    <message>
        <source>OICQ：</source>
        <translation>OICQ: </translation>
    </message>
    <message>
        <source>Email：</source>
        <translation>Email: </translation>
    </message>
    <message>
        <source>网址：</source>
        <translation>Web: </translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ApplicationFolders</name>
    <message>
        <source>数据文件夹不能使用，程序没有启动。
%1</source>
        <translation>The data folder cannot be used; the program did not start.
%1</translation>
    </message>
</context>
<context>
    <name>CatalogueImport</name>
    <message>
        <source>电台资料文件的末尾有不完整的资料，已另存为 %1；新的电台资料写在最后一个完整的资料之后。</source>
        <translation>The end of the station record file held an incomplete record; it was kept as %1, and the new station records were written after the last whole one.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>未知选项 %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>不是电台地址：%1</source>
        <translation>not a stream address: %1</translation>
    </message>
    <message>
        <source>不是本机的文件：%1</source>
        <translation>not a file on this computer: %1</translation>
    </message>
    <message>
        <source>找不到文件 %1</source>
        <translation>no such file: %1</translation>
    </message>
    <message>
        <source>用法：ondalo [选项] [地址或文件]...
播放网络电台的地址（http、https、mms、rtsp）、播放列表文件
（.pls、.m3u、.m3u8、.xspf、.asx、.ram）或本机的音频文件；
播放器已在运行时，交给它播放并显示它的窗口。

  -h, --help     显示本说明后退出
      --version  显示版本后退出
</source>
        <translation>Usage: ondalo [OPTION] [ADDRESS|FILE]...
Plays an internet radio address (http, https, mms, rtsp), a playlist file
(.pls, .m3u, .m3u8, .xspf, .asx, .ram) or an audio file on this computer;
when the player is already running, it plays there and shows its window.

  -h, --help     show this help and exit
      --version  show the version and exit
</translation>
    </message>
    <message>
        <source>云雀星网络收音机 %1
</source>
        <translation>Ondalo Internet Radio %1
</translation>
    </message>
</context>
<context>
    <name>DirectoryClient</name>
    <message>
        <source>无法连接到电台目录服务器。</source>
        <translation>Cannot connect to the station directory server.</translation>
    </message>
    <message>
        <source>电台目录服务器的回答超过 %1 MB，没有读取。</source>
        <translation>The station directory server answered with more than %1 MB; the answer was not read.</translation>
    </message>
    <message>
        <source>电台目录服务器没有及时回答。</source>
        <translation>The station directory server did not answer in time.</translation>
    </message>
    <message>
        <source>电台目录服务器要求转到别的地址（HTTP %1），没有转过去。</source>
        <translation>The station directory server redirected elsewhere (HTTP %1); the redirect was not followed.</translation>
    </message>
    <message>
        <source>电台目录服务器回答错误（HTTP %1）。</source>
        <translation>The station directory server answered with an error (HTTP %1).</translation>
    </message>
    <message>
        <source>电台目录服务器的回答不完整。</source>
        <translation>The station directory server&apos;s answer was cut short.</translation>
    </message>
    <message>
        <source>电台目录服务器的回答不是电台列表。</source>
        <translation>The station directory server&apos;s answer is not a station list.</translation>
    </message>
</context>
<context>
    <name>DirectoryResultModel</name>
    <message>
        <source>zh</source>
        <comment>the ISO 639 code of the language country names are shown in</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>主页：%1</source>
        <translation>Homepage: %1</translation>
    </message>
    <message>
        <source>语言：%1</source>
        <translation>Language: %1</translation>
    </message>
    <message>
        <source>未知格式</source>
        <translation>unknown format</translation>
    </message>
    <message>
        <source>格式：%1，%2 kbit/s</source>
        <translation>Format: %1, %2 kbit/s</translation>
    </message>
    <message>
        <source>格式：%1</source>
        <translation>Format: %1</translation>
    </message>
    <message>
        <source>投票：%1</source>
        <translation>Votes: %1</translation>
    </message>
    <message>
        <source>可以播放</source>
        <translation>playable</translation>
    </message>
    <message>
        <source>无法播放</source>
        <translation>not playable</translation>
    </message>
    <message>
        <source>目录上次检查：%1，%2</source>
        <translation>Last checked by the directory: %1, %2</translation>
    </message>
    <message>
        <source>目录上次检查：%1</source>
        <translation>Last checked by the directory: %1</translation>
    </message>
    <message>
        <source>电台名</source>
        <translation>Station name</translation>
    </message>
    <message>
        <source>国家</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>码率</source>
        <translation>Bit rate</translation>
    </message>
</context>
<context>
    <name>DirectoryServers</name>
    <message>
        <source>环境变量 %1 的值 %2 不能用：电台目录服务器的地址必须是 https 地址，只有本机地址可以用 http。</source>
        <translation>The value %2 of the environment variable %1 cannot be used: the station directory server&apos;s address must be an https address; only a local address may use http.</translation>
    </message>
</context>
<context>
    <name>DirectoryWindow</name>
    <message>
        <source>重试(&amp;Y)</source>
        <translation>Retr&amp;y</translation>
    </message>
    <message>
        <source>这是全世界收听最多的电台。输入电台名或选择国家，可以查找其他电台。</source>
        <translation>The most listened stations of all countries. Type a name or choose a country to find others.</translation>
    </message>
    <message>
        <source>这是%1收听最多的电台。输入电台名或选择国家，可以查找其他电台。</source>
        <translation>The most listened stations of your country, %1. Type a name or choose a country to find others.</translation>
    </message>
    <message>
        <source>查找电台</source>
        <translation>Find Stations</translation>
    </message>
    <message>
        <source>电台名</source>
        <translation>Station name</translation>
    </message>
    <message>
        <source>投票最多</source>
        <translation>Most votes</translation>
    </message>
    <message>
        <source>收听最多</source>
        <translation>Most listened</translation>
    </message>
    <message>
        <source>按电台名</source>
        <translation>By name</translation>
    </message>
    <message>
        <source>查找(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>排序(&amp;O)</source>
        <translation>&amp;Order</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>国家(&amp;C)</source>
        <translation>&amp;Country</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>标签(&amp;T)</source>
        <translation>&amp;Tag</translation>
    </message>
    <message>
        <source>不显示目录上次检查时无法播放的电台(&amp;H)</source>
        <translation>&amp;Hide stations that failed the directory&apos;s last check</translation>
    </message>
    <message>
        <source>播放(&amp;P)</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>添加到电台列表(&amp;A)</source>
        <translation>&amp;Add to Station List</translation>
    </message>
    <message>
        <source>正在查找…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>正在读取更多电台…</source>
        <translation>Loading more stations…</translation>
    </message>
    <message>
        <source>没有找到电台。</source>
        <translation>No stations found.</translation>
    </message>
    <message>
        <source>找到 %1 个电台。</source>
        <translation>%1 stations found.</translation>
    </message>
    <message>
        <source>找到 %1 个电台。向下滚动看更多。</source>
        <translation>%1 stations found. Scroll down for more.</translation>
    </message>
    <message>
        <source>已列出 %1 个电台，列表不再加长：要看其余的电台，请缩小查找范围。</source>
        <translation>%1 stations listed, as many as the list takes: narrow the search to see the others.</translation>
    </message>
    <message>
        <source>请先选择要添加的电台。</source>
        <translation>Select the stations to add first.</translation>
    </message>
    <message>
        <source>已把 %1 个电台添加到组“%2”。</source>
        <translation>Added %1 stations to the group “%2”.</translation>
    </message>
    <message>
        <source>电台列表里已有这些电台的播放网址，没有再添加：%1。</source>
        <translation>The station list already has the addresses of these stations; not added again: %1.</translation>
    </message>
    <message>
        <source>播放网址超过 %1 字节，没有添加：%2。</source>
        <translation>Stream address longer than %1 bytes; not added: %2.</translation>
    </message>
    <message>
        <source>%1 个电台名超过 %2 字节，按整字截短了。</source>
        <translation>%1 station names were longer than %2 bytes and were shortened at a whole character.</translation>
    </message>
    <message>
        <source>%1 个电台的主页网址超过 %2 字节，没有作为节目表网址。</source>
        <translation>%1 stations have a homepage address longer than %2 bytes; it was not kept as their programme guide.</translation>
    </message>
    <message>
        <source>电台没有添加：%1</source>
        <translation>The stations were not added: %1</translation>
    </message>
    <message>
        <source>查找结果(&amp;R)</source>
        <translation>&amp;Results</translation>
    </message>
</context>
<context>
    <name>ErrorTexts</name>
    <message>
        <source>不能创建文件 %1：磁盘已满</source>
        <translation>Cannot create the file %1: the disk is full</translation>
    </message>
    <message>
        <source>写 %1 失败：磁盘已满</source>
        <translation>Writing %1 failed: the disk is full</translation>
    </message>
    <message>
        <source>不能打开文件 %1</source>
        <translation>Cannot open the file %1</translation>
    </message>
    <message>
        <source>不能创建文件 %1</source>
        <translation>Cannot create the file %1</translation>
    </message>
    <message>
        <source>写 %1 失败</source>
        <translation>Writing %1 failed</translation>
    </message>
    <message>
        <source>写 %1 失败：写入后文件将大于 %2 字节，原文件保持不变</source>
        <translation>Writing %1 failed: the file would be larger than %2 bytes, so the old one is kept as it was</translation>
    </message>
    <message>
        <source>第 %1 行含有空字符，其后的电台列表未能读出</source>
        <translation>Line %1 holds a NUL character; the station list after it was not read</translation>
    </message>
    <message>
        <source>文件 %1 是命名管道，不是普通文件，程序不读取也不替换它</source>
        <translation>The file %1 is a named pipe, not a regular file: the program neither reads nor replaces it</translation>
    </message>
    <message>
        <source>文件 %1 是文件夹，不是普通文件，程序不读取也不替换它</source>
        <translation>The file %1 is a folder, not a regular file: the program neither reads nor replaces it</translation>
    </message>
    <message>
        <source>文件 %1 是设备，不是普通文件，程序不读取也不替换它</source>
        <translation>The file %1 is a device, not a regular file: the program neither reads nor replaces it</translation>
    </message>
    <message>
        <source>文件 %1 是套接字，不是普通文件，程序不读取也不替换它</source>
        <translation>The file %1 is a socket, not a regular file: the program neither reads nor replaces it</translation>
    </message>
    <message>
        <source>文件 %1 是特殊文件，不是普通文件，程序不读取也不替换它</source>
        <translation>The file %1 is a special file, not a regular file: the program neither reads nor replaces it</translation>
    </message>
    <message>
        <source>文件 %1 大于 %2 字节，程序不读取也不改写它</source>
        <translation>The file %1 is larger than %2 bytes: the program neither reads nor changes it</translation>
    </message>
    <message>
        <source>不能创建文件夹 %1：路径中有一处不是文件夹</source>
        <translation>Cannot create the folder %1: a part of its path is not a folder</translation>
    </message>
    <message>
        <source>不能创建文件夹 %1：没有权限</source>
        <translation>Cannot create the folder %1: permission denied</translation>
    </message>
    <message>
        <source>不能创建文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <source>文件夹 %1 是符号链接，程序不使用它</source>
        <translation>The folder %1 is a symbolic link: the program does not use it</translation>
    </message>
    <message>
        <source>文件夹 %1 属于另一个用户（用户号 %2），程序不使用它</source>
        <translation>The folder %1 belongs to another user (user ID %2): the program does not use it</translation>
    </message>
    <message>
        <source>%1 不是文件夹，程序不使用它</source>
        <translation>%1 is not a folder: the program does not use it</translation>
    </message>
    <message>
        <source>不能把文件夹 %1 设为只有本用户可用</source>
        <translation>Cannot make the folder %1 private to this user</translation>
    </message>
</context>
<context>
    <name>FeedbackDialog</name>
    <message>
        <source>呵呵，好像您没填写到内容哦</source>
        <translation>Oops, it seems you have not filled anything in.</translation>
    </message>
    <message>
        <source>发送失败</source>
        <translation>Sending failed.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>您的联系方式（Email、QQ号等）(&amp;C)</source>
        <translation>Your &amp;contact (e-mail, QQ, etc.)</translation>
    </message>
    <message>
        <source>发送(&amp;S)</source>
        <translation>&amp;Send</translation>
    </message>
</context>
<context>
    <name>GroupNameDialog</name>
    <message>
        <source>添加组名</source>
        <translation>Add Group</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>组名不能为空</source>
        <translation>The group name cannot be empty.</translation>
    </message>
    <message>
        <source>输入组名(&amp;G)</source>
        <translation>&amp;Group name</translation>
    </message>
</context>
<context>
    <name>GstMediaEngine</name>
    <message>
        <source>播放列表中没有可播放的地址。</source>
        <translation>The playlist has no playable address.</translation>
    </message>
    <message>
        <source>%1 秒没有收到数据，连接已中断。</source>
        <translation>No data for %1 s; the connection was dropped.</translation>
    </message>
    <message>
        <source>GStreamer 的基本播放组件没有安装完整。</source>
        <translation>GStreamer&apos;s basic playback elements are not all installed.</translation>
    </message>
    <message>
        <source>%1 秒内没有收到可以播放的数据。</source>
        <translation>Nothing playable arrived within %1 seconds.</translation>
    </message>
    <message>
        <source>播放列表引用的地址太多：试过 %1 个，没有一个可以播放。</source>
        <translation>The playlist names too many addresses: %1 were tried and none of them plays.</translation>
    </message>
    <message>
        <source>没有可用的音频输出。</source>
        <translation>No audio output is available.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>上次对电台列表的修改在保存时被中断，已在启动时完成保存。</source>
        <translation>The last change to the station list was interrupted while it was being saved; it has been saved in full now.</translation>
    </message>
    <message>
        <source>上次对电台列表的修改在保存前被中断，已撤销，电台列表保持原样。</source>
        <translation>The last change to the station list was interrupted before it was saved; it has been undone and the station list is as it was.</translation>
    </message>
    <message>
        <source>上次对电台列表的修改被中断，无法完成；%1 保留未动，电台列表可能不完整。</source>
        <translation>The last change to the station list was interrupted and cannot be completed; %1 has been kept as it is, and the station list may be incomplete.</translation>
    </message>
    <message>
        <source>电台目录无法打开：程序文件不完整。</source>
        <translation>The station directory cannot be opened: the program's files are incomplete.</translation>
    </message>
    <message>
        <source>云雀星网络收音机</source>
        <translation>Ondalo Internet Radio</translation>
    </message>
    <message>
        <source>保存失败，仍要退出吗？</source>
        <translation>Saving failed. Exit anyway?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>真的要退出云雀星收音机吗？</source>
        <translation>Do you really want to exit Ondalo Internet Radio?</translation>
    </message>
    <message>
        <source>真的要删除（%1）吗？</source>
        <translation>Do you really want to delete &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>打开指定电台(&amp;O)</source>
        <translation>&amp;Open Address...</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>系统(&amp;S)</source>
        <translation>&amp;System</translation>
    </message>
    <message>
        <source>添加电台信息(&amp;M)</source>
        <translation>&amp;Add Station...</translation>
    </message>
    <message>
        <source>在线升级程序(&amp;P)</source>
        <translation>Upgrade the &amp;Program</translation>
    </message>
    <message>
        <source>在线更新电台数据(&amp;D)</source>
        <translation>Update Stations &amp;Online</translation>
    </message>
    <message>
        <source>本地文件更新电台数据(&amp;L)</source>
        <translation>Update Stations from &amp;File...</translation>
    </message>
    <message>
        <source>我要报告问题(&amp;Q)</source>
        <translation>&amp;Report a Problem...</translation>
    </message>
    <message>
        <source>我要推荐新的电台(&amp;N)</source>
        <translation>Recommend a &amp;Station...</translation>
    </message>
    <message>
        <source>设置代理服务器(&amp;S)</source>
        <translation>Pro&amp;xy Settings...</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>目录和索引(&amp;C)</source>
        <translation>&amp;Contents and Index</translation>
    </message>
    <message>
        <source>云雀星收音机网页(&amp;L)</source>
        <translation>Ondalo &amp;Web Site</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>电台节目表(&amp;B)</source>
        <translation>&amp;Programme Guide</translation>
    </message>
    <message>
        <source>添加电台信息(&amp;A)</source>
        <translation>&amp;Add Station...</translation>
    </message>
    <message>
        <source>修改电台信息(&amp;M)</source>
        <translation>&amp;Edit Station...</translation>
    </message>
    <message>
        <source>添加组(&amp;G)</source>
        <translation>Add &amp;Group...</translation>
    </message>
    <message>
        <source>删除电台或组(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>收起全部(&amp;C)</source>
        <translation>&amp;Collapse All</translation>
    </message>
    <message>
        <source>显示主窗口(&amp;O)</source>
        <translation>&amp;Show Window</translation>
    </message>
    <message>
        <source>隐藏主窗口(&amp;H)</source>
        <translation>&amp;Hide Window</translation>
    </message>
    <message>
        <source>关于云雀星网络收音机(&amp;A)</source>
        <translation>&amp;About Ondalo Internet Radio</translation>
    </message>
    <message>
        <source>您选择的播放列表中没有电台，电台没有改变。</source>
        <translation>The chosen playlist has no stations; nothing was changed.</translation>
    </message>
    <message>
        <source>您选择的文件不是 M3U 或 PLS 播放列表，电台没有改变。</source>
        <translation>The chosen file is not an M3U or PLS playlist; nothing was changed.</translation>
    </message>
    <message>
        <source>导入完毕：新增 %1 个电台。</source>
        <translation>Import finished. Stations added: %1.</translation>
    </message>
    <message>
        <source>
%1 个电台原来已有，保留原来的资料。</source>
        <translation>
Stations already there, kept as they were: %1.</translation>
    </message>
    <message>
        <source>
%1 个电台的播放网址超过 %2 字节，没有导入。</source>
        <translation>
Stations not imported, their stream address being over %2 bytes: %1.</translation>
    </message>
    <message>
        <source>导出电台</source>
        <translation>Export Stations</translation>
    </message>
    <message>
        <source>电台.m3u</source>
        <translation>stations.m3u</translation>
    </message>
    <message>
        <source>M3U 播放列表 (*.m3u *.m3u8)</source>
        <translation>M3U playlists (*.m3u *.m3u8)</translation>
    </message>
    <message>
        <source>导出完毕：%1 个电台。</source>
        <translation>Export finished. Stations: %1.</translation>
    </message>
    <message>
        <source>
%1 个电台没有播放网址，没有导出。</source>
        <translation>
Stations not exported, having no stream address: %1.</translation>
    </message>
    <message>
        <source>导入电台</source>
        <translation>Import Stations</translation>
    </message>
    <message>
        <source>播放列表 (*.m3u *.m3u8 *.pls)</source>
        <translation>Playlists (*.m3u *.m3u8 *.pls)</translation>
    </message>
    <message>
        <source>云雀星网络收音机已在运行，但没有响应。</source>
        <translation>Ondalo Internet Radio is already running but does not respond.</translation>
    </message>
    <message>
        <source>导出电台(&amp;E)…</source>
        <translation>&amp;Export Stations…</translation>
    </message>
    <message>
        <source>导入电台(&amp;I)…</source>
        <translation>&amp;Import Stations…</translation>
    </message>
    <message>
        <source>浏览电台信息(&amp;V)</source>
        <translation>&amp;View Station</translation>
    </message>
    <message>
        <source>展开全部(&amp;E)</source>
        <translation>E&amp;xpand All</translation>
    </message>
    <message>
        <source>横幅</source>
        <translation>Banner</translation>
    </message>
    <message>
        <source>云雀星网络收音机的网页和消息</source>
        <translation>Pages and news of Ondalo Internet Radio</translation>
    </message>
    <message>
        <source>电台列表</source>
        <translation>Stations</translation>
    </message>
    <message>
        <source>按组排列的电台；回车播放选中的电台</source>
        <translation>Stations in their groups; Enter plays the selected station</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>播放的音量</source>
        <translation>The playback volume</translation>
    </message>
    <message>
        <source>播放状态</source>
        <translation>Playback state</translation>
    </message>
    <message>
        <source>播放时间</source>
        <translation>Playing time</translation>
    </message>
    <message>
        <source>码率</source>
        <translation>Bit rate</translation>
    </message>
    <message>
        <source>电台(&amp;R)</source>
        <translation>&amp;Radio Stations</translation>
    </message>
    <message>
        <source>文件 %1 第 %2 行含有空字符，其后的电台列表未能读出。</source>
        <translation>Line %2 of the file %1 holds a NUL character; the stations after it could not be read. </translation>
    </message>
    <message>
        <source>原文件保持不变，关闭时也不改写</source>
        <translation>The original file stays as it is and is not rewritten at closing</translation>
    </message>
    <message>
        <source>原文件已另存为 %1</source>
        <translation>The original file was kept as %1</translation>
    </message>
    <message>
        <source>您选择的播放列表大于 %1 MB，电台没有改变。</source>
        <translation>The playlist you chose is larger than %1 MB; the stations were not changed.</translation>
    </message>
    <message>
        <source>文件 %1 是只读的，电台没有导出，文件没有改变。</source>
        <translation>The file %1 is read-only: the stations were not exported and the file was not changed.</translation>
    </message>
    <message>
        <source>查找电台(&amp;F)…</source>
        <translation>&amp;Find Stations…</translation>
    </message>
    <message>
        <source>在 %1 监听的是另一个用户的程序，这次启动没有把任何内容交给它，也没有另开播放器。</source>
        <translation>What listens at %1 is another user&apos;s program: this start gave it nothing and did not open a second player.</translation>
    </message>
    <message>
        <source>运行时文件夹不能使用，播放器没有启动。
%1</source>
        <translation>The runtime folder cannot be used; the player did not start.
%1</translation>
    </message>
</context>
<context>
    <name>MediaError</name>
    <message>
        <source>找不到指定的网址。</source>
        <translation>The address was not found.</translation>
    </message>
    <message>
        <source>无法连接到服务器。</source>
        <translation>Cannot connect to the server.</translation>
    </message>
    <message>
        <source>不支持这种音频格式。</source>
        <translation>This audio format is not supported.</translation>
    </message>
    <message>
        <source>播放失败。</source>
        <translation>Playback failed.</translation>
    </message>
</context>
<context>
    <name>MediaProxy</name>
    <message>
        <source>代理服务器设置有误：地址为空。</source>
        <translation>Wrong proxy settings: the address is empty.</translation>
    </message>
    <message>
        <source>代理服务器设置有误：端口 %1 不在 1 到 65535 之间。</source>
        <translation>Wrong proxy settings: port %1 is not between 1 and 65535.</translation>
    </message>
    <message>
        <source>代理服务器设置有误：地址 %1 无效。</source>
        <translation>Wrong proxy settings: the address %1 is not valid.</translation>
    </message>
</context>
<context>
    <name>OpenUrlDialog</name>
    <message>
        <source>指定电台位置</source>
        <translation>Open Address</translation>
    </message>
    <message>
        <source>例子(&amp;E)：http://www.ondalo.cn/live/ondalo.ram</source>
        <translation>&amp;Example: http://www.ondalo.cn/live/ondalo.ram</translation>
    </message>
    <message>
        <source>电台位置</source>
        <translation>Station address</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ProblemReportDialog</name>
    <message>
        <source>用户发现问题</source>
        <translation>Report a Problem</translation>
    </message>
    <message>
        <source>    如果您发现云雀星收音机有什么问题，请您填写好，然后发送到服务器，谢谢您对云雀星收音机的热心支持！</source>
        <translation>    If you find a problem with the player, describe it here and send it to us. Thank you for your support!</translation>
    </message>
    <message>
        <source>发送成功，谢谢您！<byte value="xd"/>
还要发送其他问题吗？</source>
        <translation>Sent. Thank you!<byte value="xd"/>
Do you want to report another problem?</translation>
    </message>
</context>
<context>
    <name>ProxyDialog</name>
    <message>
        <source>代理服务器设置</source>
        <translation>Proxy Settings</translation>
    </message>
    <message>
        <source>    教育网、局域网的朋友们，通过设置代理服器就可以收听电台了。169、163网的也可以设置代理服务器来收听更多的电台。</source>
        <translation>    Behind a campus network or a LAN? Set a proxy server to listen to the stations, or to reach more of them.</translation>
    </message>
    <message>
        <source>使用浏览器代理服务器设置(&amp;B)</source>
        <translation>Use the &amp;browser&apos;s settings</translation>
    </message>
    <message>
        <source>不使用代理服务器(&amp;D)</source>
        <translation>&amp;No proxy server</translation>
    </message>
    <message>
        <source>使用以下代理服务器(&amp;U)</source>
        <translation>&amp;Use this proxy:</translation>
    </message>
    <message>
        <source>地址(&amp;R):</source>
        <translation>&amp;Host:</translation>
    </message>
    <message>
        <source>端口(&amp;P):</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>读取代理服务器设置参数出错。</source>
        <translation>Could not read the proxy settings.</translation>
    </message>
    <message>
        <source>设置代理服务器出错。</source>
        <translation>Could not set the proxy server.</translation>
    </message>
    <message>
        <source>端口必须是 %1 到 %2 之间的数字，代理服务器设置没有改变。</source>
        <translation>The port must be a number from %1 to %2; the proxy settings were not changed.</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>是(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>否(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ServerList</name>
    <message>
        <source>升级服务器</source>
        <translation>Update server</translation>
    </message>
</context>
<context>
    <name>SizeText</name>
    <message>
        <source>%1Kb(共%2Kb)</source>
        <translation>%1Kb (of %2Kb)</translation>
    </message>
</context>
<context>
    <name>StationEditorDialog</name>
    <message>
        <source>电台列表编辑器</source>
        <translation>Station Editor</translation>
    </message>
    <message>
        <source>播放格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>电台名不能为空</source>
        <translation>The station name cannot be empty.</translation>
    </message>
    <message>
        <source>电台名(&amp;N)</source>
        <translation>Station &amp;name</translation>
    </message>
    <message>
        <source>播放网址(&amp;U)</source>
        <translation>&amp;Stream address</translation>
    </message>
    <message>
        <source>节目表网址(&amp;P)</source>
        <translation>Sc&amp;hedule address</translation>
    </message>
    <message>
        <source>自动(&amp;T)</source>
        <translation>Au&amp;to</translation>
    </message>
    <message>
        <source>Real(&amp;R)</source>
        <translation>&amp;Real</translation>
    </message>
    <message>
        <source>Windows Media(&amp;W)</source>
        <translation>&amp;Windows Media</translation>
    </message>
    <message>
        <source>添加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>修改(&amp;M)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>清空(&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
</context>
<context>
    <name>StationRecommendationDialog</name>
    <message>
        <source>用户推荐电台</source>
        <translation>Recommend a Station</translation>
    </message>
    <message>
        <source>    如果您发现有新的电台，请您填写好，然后发送到服务器，谢谢您对云雀星收音机的热心支持！</source>
        <translation>    If you know a station that is missing, fill it in and send it to us. Thank you for your support!</translation>
    </message>
    <message>
        <source>发送成功，谢谢您！<byte value="xd"/>
还要发送其他新电台吗？</source>
        <translation>Sent. Thank you!<byte value="xd"/>
Do you want to recommend another station?</translation>
    </message>
    <message>
        <source>电台名称(&amp;N)</source>
        <translation>Station &amp;name</translation>
    </message>
    <message>
        <source>播放网址(&amp;U)</source>
        <translation>Stream &amp;address</translation>
    </message>
    <message>
        <source>节目表网址(&amp;P)</source>
        <translation>Sc&amp;hedule address</translation>
    </message>
</context>
<context>
    <name>StatusText</name>
    <message>
        <source>正在定位...</source>
        <translation>Locating...</translation>
    </message>
    <message>
        <source>正在播放</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>停止中...</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>正在重新连接...</source>
        <translation>Reconnecting...</translation>
    </message>
    <message>
        <source>正在缓冲(%1%)</source>
        <translation>Buffering (%1%)</translation>
    </message>
    <message>
        <source>请检查播放的网址是否正确。</source>
        <translation>Please check that the stream address is right.</translation>
    </message>
    <message>
        <source>您的电脑没有安装Real Player</source>
        <translation>RealPlayer is not installed on this computer</translation>
    </message>
    <message>
        <source>您的电脑未安装Windows Media Player</source>
        <translation>Windows Media Player is not installed on this computer</translation>
    </message>
    <message>
        <source>正在连接...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>正在打开...</source>
        <translation>Opening...</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>%1  【%2】</source>
        <translation>%1  [%2]</translation>
    </message>
</context>
<context>
    <name>UpdaterWindow</name>
    <message>
        <source>云雀星智能升级程序</source>
        <translation>Ondalo Updater</translation>
    </message>
    <message>
        <source>请选择升级服务器</source>
        <translation>Please choose an update server.</translation>
    </message>
    <message>
        <source> - 在线更新电台数据</source>
        <translation> - Update Stations Online</translation>
    </message>
    <message>
        <source> - 用本地文件更新数据</source>
        <translation> - Update from a Local File</translation>
    </message>
    <message>
        <source>升级未完成，真的要中止吗？</source>
        <translation>The upgrade is not finished. Do you really want to abort it?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>用户中止</source>
        <translation>Aborted by the user</translation>
    </message>
    <message>
        <source>正在获取升级信息...</source>
        <translation>Getting upgrade information...</translation>
    </message>
    <message>
        <source>获取升级信息失败，未能升级。</source>
        <translation>Could not get the upgrade information; nothing was upgraded.</translation>
    </message>
    <message>
        <source>您现在用的是最新的了，不用升级。</source>
        <translation>You already have the latest version; no upgrade is needed.</translation>
    </message>
    <message>
        <source>下载文件出错，升级失败。</source>
        <translation>A download failed; the upgrade failed.</translation>
    </message>
    <message>
        <source>正在更新文件...</source>
        <translation>Updating files...</translation>
    </message>
    <message>
        <source>更新文件出错，未能完全升级。</source>
        <translation>A file could not be updated; the upgrade is incomplete.</translation>
    </message>
    <message>
        <source>准备更新智能升级程序本身！</source>
        <translation>Ready to upgrade the updater itself!</translation>
    </message>
    <message>
        <source>        准备更新智能升级程序本身，请从主程序中再次运行<byte value="xc"/>
智能升级程序，这样才能升级其他数据！</source>
        <translation>        The updater will now upgrade itself. Please run it again<byte value="xc"/>
from the player to upgrade the rest!</translation>
    </message>
    <message>
        <source>升级完成！</source>
        <translation>Upgrade complete!</translation>
    </message>
    <message>
        <source>祝贺您，升级成功！</source>
        <translation>Congratulations, the upgrade succeeded!</translation>
    </message>
    <message>
        <source>正在下载文件(%1)...</source>
        <translation>Downloading %1...</translation>
    </message>
    <message>
        <source>更新文件(%1)出错，还继续吗？</source>
        <translation>Could not update %1. Continue anyway?</translation>
    </message>
    <message>
        <source>正在获取电台更新信息......</source>
        <translation>Checking for station updates......</translation>
    </message>
    <message>
        <source>获取信息出错，更新数据失败！</source>
        <translation>Could not get the update information; the stations were not updated!</translation>
    </message>
    <message>
        <source>您现在用的已经是最新的啦，不用升级了！</source>
        <translation>Your stations are already up to date!</translation>
    </message>
    <message>
        <source>获取数据出错，更新数据失败！</source>
        <translation>Could not get the data; the stations were not updated!</translation>
    </message>
    <message>
        <source>正在下载数据......</source>
        <translation>Downloading data......</translation>
    </message>
    <message>
        <source>正在更新数据......</source>
        <translation>Updating data......</translation>
    </message>
    <message>
        <source>更新数据出错！</source>
        <translation>Updating the data failed!</translation>
    </message>
    <message>
        <source>更新完成！</source>
        <translation>Update complete!</translation>
    </message>
    <message>
        <source>恭喜您，更新电台数据成功！</source>
        <translation>Congratulations, the stations were updated!</translation>
    </message>
    <message>
        <source>您选择的文件的数据格式不正确</source>
        <translation>The chosen file is not in the right format.</translation>
    </message>
    <message>
        <source>更新出错</source>
        <translation>Update failed</translation>
    </message>
    <message>
        <source>更新完毕</source>
        <translation>Update finished</translation>
    </message>
    <message>
        <source>更新成功！</source>
        <translation>Update succeeded!</translation>
    </message>
    <message>
        <source>服务器</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>服务器网址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>本程序是为这台电脑的所有用户安装的，由系统的软件包管理器升级。</source>
        <translation>This program was installed for every user of this computer; the system&apos;s package manager upgrades it.</translation>
    </message>
    <message>
        <source>下载文件夹 %1 是指向别处的链接或不是文件夹，升级程序没有在其中写入或删除任何文件。</source>
        <translation>The download folder %1 is a link to elsewhere or not a folder; the updater wrote and deleted nothing in it.</translation>
    </message>
    <message>
        <source>%1 是指向别处的链接，电台数据没有更新，文件都保持原样。</source>
        <translation>%1 is a link to elsewhere: the stations were not updated and every file is as it was.</translation>
    </message>
    <message>
        <source>%1 是指向别处的链接，升级程序不跟随它，没有升级任何文件。</source>
        <translation>%1 is a link to elsewhere: the updater does not follow it and upgraded no file.</translation>
    </message>
    <message>
        <source>只更新了部分电台数据。</source>
        <translation>Only part of the station data was updated.</translation>
    </message>
    <message>
        <source>电台数据 %1 已更新，播放器已用它们重新启动。
%2 获取出错，没有更新，下次更新时会再次获取。</source>
        <translation>The station data %1 was installed and the player restarted with it.
%2 could not be fetched and was not installed; the next update fetches it again.</translation>
    </message>
    <message>
        <source>更新(&amp;U)</source>
        <translation>&amp;Update</translation>
    </message>
    <message>
        <source>选择文件(&amp;F)</source>
        <translation>Choose &amp;File</translation>
    </message>
    <message>
        <source>选择升级服务器(&amp;S)</source>
        <translation>Choose an update &amp;server</translation>
    </message>
    <message>
        <source>中止(&amp;A)</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>升级(&amp;U)</source>
        <translation>&amp;Upgrade</translation>
    </message>
</context>
</TS>
