import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Input } from '../../core/components';
import { coordinateText, readCoordinate, type Axis } from './coordinates';

export interface CoordinateInputProps {
  axis: Axis;
  label: string;
  value: number | null;
  /** The number read from the text (null when none) and whether the text was refused. */
  onChange: (value: number | null, refused: boolean) => void;
}

/** A latitude or longitude field: keeps the text as typed, stores the number it reads, says why it refuses. */
export function CoordinateInput({ axis, label, value, onChange }: CoordinateInputProps) {
  const { t } = useTranslation();
  const [text, setText] = useState(() => coordinateText(value));
  const [problem, setProblem] = useState<'format' | 'range' | null>(null);
  const [lastStored, setLastStored] = useState<number | null>(value);

  // A point set elsewhere (a picked place, the map) replaces the text; the field's own number does not.
  if (value !== lastStored) {
    setLastStored(value);
    setText(coordinateText(value));
    setProblem(null);
  }

  return (
    <Input
      label={label}
      value={text}
      placeholder="0.000000"
      inputMode="decimal"
      autoComplete="off"
      spellCheck={false}
      error={problem ? t(problem === 'range' ? `venue.error.${axis}Range` : 'venue.error.coordinateFormat') : null}
      onChange={(e) => {
        const reading = readCoordinate(e.target.value, axis);
        setText(reading.shown);
        setProblem(reading.problem);
        setLastStored(reading.value);
        onChange(reading.value, reading.problem !== null);
      }}
    />
  );
}
