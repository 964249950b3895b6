import { SectionState, type SectionStateProps } from '../../../core/components';
import { SalesIcon, type SalesIconName } from './SalesIcon';

export interface SalesSectionStateProps extends Omit<SectionStateProps, 'icon' | 'iconElement'> {
  icon: SalesIconName;
}

/** The shared empty and error block, with the sales screens' own icons. */
export function SalesSectionState({ icon, ...rest }: SalesSectionStateProps) {
  return <SectionState {...rest} iconElement={<SalesIcon name={icon} size={22} className="mb-1 text-ink-secondary" />} />;
}
