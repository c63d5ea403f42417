// The playlist list and its buttons, in the row above the clip list.
import { useId } from "react";
import type { Playlist } from "../../../data/playlists";
import { Select } from "../../../widgets/Select";
import { ORIGINAL } from "./original";

export interface PlaylistControlsProps {
  playlists: readonly Playlist[];
  chosen: string;
  saving: boolean;
  onChoose: (value: string) => void;
  onNew: () => void;
  onSave: () => void;
  onDelete: () => void;
  onOriginal: () => void;
}

export function PlaylistControls({
  playlists,
  chosen,
  saving,
  onChoose,
  onNew,
  onSave,
  onDelete,
  onOriginal,
}: PlaylistControlsProps) {
  const listId = useId();
  const aPlaylist = chosen !== ORIGINAL;
  return (
    <div className="pb-playlists">
      <label className="pb-caption" htmlFor={listId}>
        Playlist:
      </label>
      <Select
        id={listId}
        boxClassName="pb-playlist-list"
        className="pb-list"
        value={chosen}
        onChange={(event) => onChoose(event.target.value)}
      >
        <option value={ORIGINAL}>Original Order</option>
        {playlists.map((playlist) => (
          <option key={playlist.id} value={playlist.id}>
            {playlist.name}
          </option>
        ))}
      </Select>
      <button type="button" className="pb-row-button pb-row-button--green" onClick={onNew}>
        + New
      </button>
      <button
        type="button"
        className={`pb-row-button ${aPlaylist ? "pb-row-button--blue" : "pb-row-button--grey"}`}
        disabled={saving}
        onClick={onSave}
      >
        {saving ? "Saving..." : "Save Playlist"}
      </button>
      {aPlaylist && (
        <>
          <button type="button" className="pb-row-button pb-row-button--danger" onClick={onDelete}>
            Delete
          </button>
          <button type="button" className="pb-row-button" onClick={onOriginal}>
            Original
          </button>
        </>
      )}
    </div>
  );
}
