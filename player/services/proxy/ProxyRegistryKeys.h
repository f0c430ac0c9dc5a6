#pragma once
// Where each of the two player components keeps its proxy preferences in the
// settings registry. These names are stored data: they never change.

namespace ProxyRegistryKeys {

// The first component (current-user root): style, address and port, once for
// HTTP and once for MMS, and a flag telling it that they changed.
inline constexpr const char* MediaPlayerHttp = "\\Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\HTTP";
inline constexpr const char* MediaPlayerMms = "\\Software\\Microsoft\\MediaPlayer\\Preferences\\ProxySettings\\MMS";
inline constexpr const char* MediaPlayerPreferences = "\\Software\\Microsoft\\MediaPlayer\\Preferences";
inline constexpr const char* Style = "ProxyStyle";
inline constexpr const char* Name = "ProxyName";
inline constexpr const char* Port = "ProxyPort";
inline constexpr const char* Changed = "ProxyChanged";

// The second component (classes root): one key per setting, its text in the
// key's default value.
inline constexpr const char* RealHost = "\\SOFTWARE\\RealNetworks\\RealMediaSDK\\6.0\\Preferences\\HTTPProxyHost";
inline constexpr const char* RealPort = "\\SOFTWARE\\RealNetworks\\RealMediaSDK\\6.0\\Preferences\\HTTPProxyPort";
inline constexpr const char* RealSupport = "\\SOFTWARE\\RealNetworks\\RealMediaSDK\\6.0\\Preferences\\HTTPProxySupport";
inline constexpr const char* RealFromBrowser = "\\SOFTWARE\\RealNetworks\\RealPlayer\\6.0\\Preferences\\GetHTTPProxyFromBrowser";

} // namespace ProxyRegistryKeys
