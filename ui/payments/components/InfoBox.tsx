import { PaymentIcon } from './PaymentIcon';

export function InfoBox({ text }: { text: string }) {
  return (
    <div className="flex gap-2.5 rounded-2xl bg-primary/10 p-3 text-sm text-ink">
      <PaymentIcon name="info" size={18} className="mt-0.5 shrink-0 text-primary" />
      <p>{text}</p>
    </div>
  );
}
