// A typed page of the points mall: what a page author writes against the kit.
import { BridgeError, connect, ErrorCode, type Account, type Client } from "../src/index.js";
import { installMockReader } from "../src/mock.js";

// Inside Orvane the program's bridge answers; in any other browser the mock does.
function bridge(): Client {
  try {
    return connect();
  } catch (error) {
    if (error instanceof BridgeError && error.code === ErrorCode.NoBridge) {
      installMockReader({ latencyMs: 50 });
      return connect();
    }
    throw error;
  }
}

const reader = bridge();

function showAccount(account: Account): void {
  const line = account.Logined ? `${account.UserName} (VID ${account.VID})` : "not logged in";
  document.title = `Orvane · ${line}`;
}

export async function start(): Promise<void> {
  await reader.show({ width: 820, height: 520 });
  const { GetAppVersion } = await reader.getAppVersion();
  const info = await reader.getSystemInfo();
  const screen: string = info.ScreenSize;
  showAccount(await reader.getLoginStatus());
  reader.onLogin(showAccount);
  reader.onLogout(showAccount);

  const { IsFileExist } = await reader.isFileExist({ filepath: "%VelSafe%\\CrashReport.dll" });
  const dpi = (await reader.readRegDWORD({ rootkey: "HKCU", subkey: "Control Panel\\Desktop", valuename: "LogPixels", default: 96 })).ReadRegDWORD;
  const sealed = await reader.encrypt({ plaintext: btoa("order 42"), signdata: "mall" });
  const opened: string = (await reader.decrypt({ skey: sealed.skey, q: sealed.q })).Decrypt;
  await reader.openUrl({ url: "https://www.orvane.localhost/" });
  await reader.createShortcut();
  const login = await reader.openLoginDialog();
  const generic = await reader.call("GetMid", {});
  console.log(GetAppVersion, screen, IsFileExist, dpi, opened, login.OpenLoginDialog, generic.GetMid);

  try {
    await reader.call("NoSuchCommand", {}, { timeout: 1000 });
  } catch (error) {
    if (!(error instanceof BridgeError) || error.code !== ErrorCode.UnknownMethod) throw error;
  }

  // What the compiler refuses:
  // @ts-expect-error width is a number
  await reader.show({ width: "820", height: 520 });
  // @ts-expect-error url is required
  await reader.openUrl({});
  // @ts-expect-error GetAppName's reply has no member "name"
  console.log((await reader.getAppName()).name);
  // @ts-expect-error the command takes no arguments
  await reader.getMid({ verbose: 1 });
  // @ts-expect-error a short reply carries no data
  console.log((await reader.minimize()).iconic);

  await reader.close();
}
