import { useTranslation } from 'react-i18next';
import { Icon, ModalShell } from '../../core/components';
import type { CardMedia } from '../events.records';
import { isImageMedia } from './cardMedia';

/** One cover full screen on black: a photo shown whole, a film playing with its controls. */
export function MediaPreview({ item, onClose }: { item: CardMedia; onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <ModalShell
      onClose={onClose}
      placement="center"
      label={t('eventMedia.openPreview')}
      className="flex items-center justify-center !rounded-none !bg-black"
      style={{ position: 'fixed', inset: 0 }}
      panelAttributes={{ 'data-preview': isImageMedia(item) ? 'image' : 'video' }}
    >
      {isImageMedia(item) ? (
        <img src={item.url ?? ''} alt="" className="h-full w-full object-contain" />
      ) : (
        <video src={item.url ?? ''} controls autoPlay playsInline className="h-full w-full object-contain" />
      )}
      <button
        type="button"
        aria-label={t('common.close')}
        onClick={onClose}
        className="absolute right-4 top-2 flex h-10 w-10 items-center justify-center rounded-full bg-white/20 text-white hover:bg-white/30 focus-visible:outline focus-visible:outline-2 focus-visible:outline-white"
      >
        <Icon name="x" size={22} />
      </button>
    </ModalShell>
  );
}
