import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Input, useConfirmDialog } from '../../core/components';
import { currentLanguage } from '../../core/i18n';
import { toast } from '../../core/toast';
import { EditorSheet } from '../components/EditorSheet';
import { EventIcon } from '../components/EventIcon';
import { SubEditorFrame } from '../components/SubEditorFrame';
import { serviceFieldErrors } from '../edit/serviceFieldErrors';
import { useFailureLine } from '../edit/useFailureLine';
import {
  CATEGORY_NAME_MAX,
  CATEGORY_PALETTE,
  categoryBody,
  categoryName,
  categoryPrice,
  categoryValues,
  newCategoryValues,
  sanitizeDigits,
  sanitizePrice,
  sortCategories,
  toggleColor,
  type CategoryEditorValues,
} from '../edit/ticketCategoryRules';
import { useTicketCategoryMutations } from '../events.mutations';
import { useEventDetail, useTicketCategories } from '../events.queries';
import type { Event, TicketCategory } from '../events.records';

/** The ticket categories on sale: name, price, stock and colour; the standard one stays as it is. */
export function TicketCategoriesScreen({ uuid }: { uuid: string }) {
  const { t } = useTranslation();
  const language = currentLanguage();
  const event = useEventDetail(uuid);
  const categories = useTicketCategories(uuid);
  const mutations = useTicketCategoryMutations(uuid);
  const failureLine = useFailureLine();
  const { confirm, dialog } = useConfirmDialog();
  const [editing, setEditing] = useState<TicketCategory | 'add' | null>(null);
  const list = categories.data ? sortCategories(categories.data, language) : null;
  const currency = event.data?.currency ?? null;

  const askDelete = (c: TicketCategory) =>
    confirm({
      title: t('tickets.deleteConfirmTitle'),
      message: t('tickets.deleteConfirmBody'),
      buttons: [
        { text: t('common.cancel'), style: 'cancel' },
        {
          text: t('common.delete'),
          style: 'destructive',
          onPress: () =>
            void mutations.remove.mutateAsync(c.id).then(
              () => toast.show({ type: 'success', text1: t('tickets.toast.deleted') }),
              (error: unknown) => toast.show({ type: 'error', text1: t('tickets.toast.deleteFailed'), text2: failureLine(error) }),
            ),
        },
      ],
    });

  return (
    <>
      <SubEditorFrame
        heading={t('tickets.heading')}
        subtitle={t('tickets.subtitle')}
        addLabel={t('common.add')}
        onAdd={() => setEditing('add')}
        count={list ? list.length : null}
        failed={categories.isError}
        errorBody={t('tickets.errorBody')}
        onRetry={() => void categories.refetch()}
        empty={{ icon: 'layers', title: t('tickets.empty.title'), body: t('tickets.empty.body'), action: t('tickets.empty.action') }}
      >
        {list?.map((c) => {
          const name = categoryName(c.name, language) ?? '—';
          const price = typeof c.price === 'number' ? categoryPrice(c.price, currency) : t('tickets.free');
          const sold = c.sold ?? 0;
          const stock = typeof c.quantity === 'number' ? t('tickets.row.stock', { sold, total: c.quantity }) : t('tickets.row.stockUnlimited', { sold });
          const content = (
            <>
              <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl" style={{ backgroundColor: c.color ? `${c.color}24` : '#E4E2D8', color: c.color ?? '#5F5E5A' }}>
                <EventIcon name="tag" size={18} />
              </span>
              <span className="flex min-w-0 flex-col">
                <span className="truncate font-medium text-ink">
                  {name}
                  {c.is_system && name !== t('tickets.row.system') ? ` · ${t('tickets.row.system')}` : ''}
                </span>
                <span className="text-sm text-ink-secondary">{`${price} · ${stock}`}</span>
              </span>
            </>
          );
          return (
            <li key={c.id} className="flex items-center gap-3 rounded-2xl border border-line bg-surface p-4">
              {c.is_system ? (
                <div className="flex min-w-0 flex-1 items-center gap-3">{content}</div>
              ) : (
                <button type="button" onClick={() => setEditing(c)} className="flex min-w-0 flex-1 items-center gap-3 text-left focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
                  {content}
                </button>
              )}
              {!c.is_system && (
                <button type="button" aria-label={`${t('common.delete')}: ${name}`} onClick={() => askDelete(c)} className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-ink-secondary hover:text-danger focus-visible:outline focus-visible:outline-2 focus-visible:outline-primary">
                  <EventIcon name="trash" size={18} />
                </button>
              )}
            </li>
          );
        })}
      </SubEditorFrame>
      {editing !== null && (
        <CategoryEditor key={editing === 'add' ? 'add' : String(editing.id)} uuid={uuid} category={editing === 'add' ? null : editing} currency={currency} onClose={() => setEditing(null)} />
      )}
      {dialog}
    </>
  );
}

function CategoryEditor({ uuid, category, currency, onClose }: { uuid: string; category: TicketCategory | null; currency: Event['currency']; onClose: () => void }) {
  const { t } = useTranslation();
  const mutations = useTicketCategoryMutations(uuid);
  const failureLine = useFailureLine();
  const [values, setValues] = useState<CategoryEditorValues>(() => (category ? categoryValues(category, currentLanguage()) : newCategoryValues()));
  const [errors, setErrors] = useState<Record<string, string>>({});
  const saving = mutations.create.isPending || mutations.update.isPending;

  const save = async () => {
    if (values.name.trim() === '') {
      toast.show({ type: 'error', text1: t('tickets.error.nameRequired') });
      return;
    }
    const body = categoryBody(values);
    try {
      if (category) await mutations.update.mutateAsync({ categoryId: category.id, payload: body });
      else await mutations.create.mutateAsync(body);
      toast.show({ type: 'success', text1: t(category ? 'tickets.toast.updated' : 'tickets.toast.created') });
      onClose();
    } catch (error) {
      setErrors(serviceFieldErrors(error));
      toast.show({ type: 'error', text1: t('tickets.toast.failed'), text2: failureLine(error) });
    }
  };

  const swatch = (color: string | null) => {
    const selected = color === null ? values.color === null : values.color?.toLowerCase() === color.toLowerCase();
    return (
      <button
        key={color ?? 'none'}
        type="button"
        aria-pressed={selected}
        aria-label={color ?? t('tickets.editor.noColor')}
        onClick={() => setValues({ ...values, color: toggleColor(values.color, color) })}
        className={`flex h-9 w-9 items-center justify-center rounded-full text-white focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-primary ${color ? '' : 'border-2 border-dashed border-line text-ink-secondary'} ${selected ? 'ring-2 ring-ink ring-offset-2' : ''}`}
        style={color ? { backgroundColor: color } : undefined}
      >
        {selected && <EventIcon name="check" size={16} />}
      </button>
    );
  };

  return (
    <EditorSheet title={t(category ? 'tickets.editor.titleEdit' : 'tickets.editor.titleAdd')} saving={saving} onSave={() => void save()} onCancel={onClose}>
      <Input label={t('tickets.editor.nameLabel')} placeholder={t('tickets.editor.namePlaceholder')} maxLength={CATEGORY_NAME_MAX} value={values.name} error={errors.name} onChange={(e) => setValues({ ...values, name: e.target.value })} />
      <div className="flex gap-3">
        <Input
          label={currency?.code ? t('tickets.editor.priceLabelCurrency', { currency: currency.code }) : t('tickets.editor.priceLabel')}
          placeholder="0.00"
          inputMode="decimal"
          value={values.price}
          error={errors.price}
          onChange={(e) => setValues({ ...values, price: sanitizePrice(e.target.value) })}
        />
        <Input
          label={t('tickets.editor.quantityLabel')}
          placeholder={t('tickets.editor.quantityPlaceholder')}
          inputMode="numeric"
          value={values.quantity}
          error={errors.quantity}
          onChange={(e) => setValues({ ...values, quantity: sanitizeDigits(e.target.value) })}
        />
      </div>
      <div className="flex flex-col gap-2">
        <span className="text-sm text-ink-secondary">{t('tickets.editor.colorLabel')}</span>
        <div role="group" aria-label={t('tickets.editor.colorLabel')} className="flex flex-wrap gap-3">
          {CATEGORY_PALETTE.map((c) => swatch(c))}
          {swatch(null)}
        </div>
        {errors.color && <p className="text-sm text-danger">{errors.color}</p>}
      </div>
    </EditorSheet>
  );
}
