import { useTranslation } from 'react-i18next';
import type { ScannerMode } from '../screens/scannerRules';

const MODES: ReadonlyArray<{ mode: ScannerMode; labelKey: string }> = [
  { mode: 'camera', labelKey: 'scanner.mode.camera' },
  { mode: 'manual', labelKey: 'scanner.mode.manual' },
  { mode: 'history', labelKey: 'scanner.mode.history' },
];

/** Camera, manual entry or recent scans: three equal segments. */
export function ScannerModeTabs({ mode, onChange }: { mode: ScannerMode; onChange: (mode: ScannerMode) => void }) {
  const { t } = useTranslation();
  return (
    <div role="tablist" className="grid grid-cols-3 gap-1 rounded-2xl bg-white/[0.07] p-1">
      {MODES.map((item) => {
        const active = item.mode === mode;
        return (
          <button
            key={item.mode}
            type="button"
            role="tab"
            aria-selected={active}
            onClick={() => onChange(item.mode)}
            className={`h-10 rounded-xl text-sm font-semibold transition-colors focus-visible:outline focus-visible:outline-2 focus-visible:outline-white/70 ${
              active ? 'bg-white text-black' : 'text-neutral-300 hover:text-white'
            }`}
          >
            {t(item.labelKey)}
          </button>
        );
      })}
    </div>
  );
}
