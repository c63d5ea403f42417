import type { KeyboardEvent } from "react";
import { Modal } from "../../widgets/Modal";

export interface NameDialogProps {
  isOpen: boolean;
  title: string;
  placeholder: string;
  confirmLabel: string;
  value: string;
  onChange: (value: string) => void;
  onConfirm: () => void;
  onClose: () => void;
}

// The create and rename dialogs: one name field, focused at once; Enter confirms.
export function NameDialog({
  isOpen,
  title,
  placeholder,
  confirmLabel,
  value,
  onChange,
  onConfirm,
  onClose,
}: NameDialogProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter" && !event.nativeEvent.isComposing) {
      event.preventDefault();
      onConfirm();
    }
  };
  return (
    <Modal
      isOpen={isOpen}
      onClose={onClose}
      title={title}
      onConfirm={onConfirm}
      confirmLabel={confirmLabel}
    >
      <label className="pp-field-label">
        Competition Name
        <input
          className="pp-field"
          type="text"
          // biome-ignore lint/a11y/noAutofocus: the dialog exists to take this name
          autoFocus
          placeholder={placeholder}
          value={value}
          onChange={(event) => onChange(event.target.value)}
          onKeyDown={onKeyDown}
        />
      </label>
    </Modal>
  );
}
