import { dateText } from "../lib/dates";

// A `created_at` value as the date alone, in the user's locale.
export function DateText({ value }: { value: string | null | undefined }) {
  return <>{dateText(value)}</>;
}
