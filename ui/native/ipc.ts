// invoke() and listen(): the only ways the page reaches the native core. The shell injects
// the call and listen functions before the page's own script: in the desktop window calls go
// over the web view's script message channel with reply and events come from the window; in
// the development server calls are token-protected fetches and events a token-protected stream.

type CallFunction = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;
type ListenFunction = (event: string, handler: (payload: unknown) => void) => () => void;

declare global {
  interface Window {
    __TIVRA_IPC__?: CallFunction;
    __TIVRA_LISTEN__?: ListenFunction;
  }
}

const UNREACHABLE = "The native core is not reachable from this page.";

// Resolves with the command's value; rejects with its error text.
export async function invoke<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const call = window.__TIVRA_IPC__;
  if (!call) throw UNREACHABLE;
  try {
    return (await call(cmd, args)) as T;
  } catch (error) {
    throw errorText(error);
  }
}

// Calls `handler` with the payload of every `event` the core emits from now on, in the order
// emitted, until the answered function is called. Calls made after listen() returns never
// miss an event they cause.
export function listen<T = unknown>(event: string, handler: (payload: T) => void): () => void {
  const subscribe = window.__TIVRA_LISTEN__;
  if (!subscribe) throw UNREACHABLE;
  return subscribe(event, (payload) => handler(payload as T));
}

export function errorText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error && typeof error === "object" && "message" in error) return String(error.message);
  return String(error);
}
