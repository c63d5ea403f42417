// invoke(): the only way the page reaches the native core. The shell injects the call
// function before the page's own script: in the desktop window it is the web view's script
// message channel with reply; in the development server a token-protected fetch.

type CallFunction = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

declare global {
  interface Window {
    __TIVRA_IPC__?: CallFunction;
  }
}

// Resolves with the command's value; rejects with its error text.
export async function invoke<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
  _options?: Record<string, unknown>,
): Promise<T> {
  const call = window.__TIVRA_IPC__;
  if (!call) throw "The native core is not reachable from this page.";
  try {
    return (await call(cmd, args)) as T;
  } catch (error) {
    throw errorText(error);
  }
}

export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error && typeof error === "object" && "message" in error) return String(error.message);
  return String(error);
}
