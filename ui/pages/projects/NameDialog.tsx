import { type KeyboardEvent, useId } from "react";
import { Modal } from "../../widgets/Modal";

export interface NameDialogProps {
  isOpen: boolean;
  title: string;
  placeholder: string;
  confirmLabel: string;
  value: string;
  onChange: (value: string) => void;
  // The optional description, under the name.
  description: string;
  onDescriptionChange: (value: string) => void;
  onConfirm: () => void;
  onClose: () => void;
}

// The create and rename dialogs: the name field, focused at once, and an optional
// description; Enter in either confirms.
export function NameDialog({
  isOpen,
  title,
  placeholder,
  confirmLabel,
  value,
  onChange,
  description,
  onDescriptionChange,
  onConfirm,
  onClose,
}: NameDialogProps) {
  const descriptionId = useId();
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
      <label className="pp-field-label pp-field-label--next" htmlFor={descriptionId}>
        Description <span className="pp-optional">(optional)</span>
      </label>
      <input
        id={descriptionId}
        className="pp-field"
        type="text"
        aria-label="Description"
        placeholder="e.g., Group stage and knockout rounds"
        value={description}
        onChange={(event) => onDescriptionChange(event.target.value)}
        onKeyDown={onKeyDown}
      />
    </Modal>
  );
}
