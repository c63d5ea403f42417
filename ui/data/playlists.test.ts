import { describe, expect, it } from "vitest";
import { sortPlaylists } from "./playlists";

describe("sortPlaylists", () => {
  const playlist = (name: string, created_at: string) => ({
    id: name,
    project_id: "p",
    name,
    created_at,
  });

  it("lists the newest first and those of the same millisecond by name; equal names both stay", () => {
    const rows = [
      playlist("Old", "2024-05-01T09:00:00.000Z"),
      playlist("b", "2024-05-02T10:00:00.123Z"),
      playlist("Coach", "2024-05-02T10:00:00.123Z"),
      playlist("Newest", "2024-05-03T08:00:00.000Z"),
      playlist("Coach", "2024-05-02T10:00:00.124Z"),
    ];
    expect(sortPlaylists(rows).map((p) => `${p.name} ${p.created_at.slice(8, 10)}`)).toEqual([
      "Newest 03",
      "Coach 02",
      "Coach 02",
      "b 02",
      "Old 01",
    ]);
    expect(sortPlaylists(rows)[1].created_at).toBe("2024-05-02T10:00:00.124Z");
  });
});
