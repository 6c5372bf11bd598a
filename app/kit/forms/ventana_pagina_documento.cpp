/*
 * Builds the widgets that document pages and viewers have in common: grids, memos, line sheets,
 * the amounts sheet, footers and button rows. Labels are created empty and get only an object name
 * here, so their text has to be set elsewhere under that name. AnadirHojasLineas creates the line
 * lists and returns them in an array, which the caller keeps and passes to CambiarLineas whenever
 * the page moves to another document. Widgets and layouts are handed to Qt parents, so nothing
 * here is deleted by hand.
 */
#include "app/kit/forms/ventana_pagina_documento.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QScrollArea>
#include <QTabWidget>
#include <span>

#include "app/kit/forms/form_lineas.h"
#include "app/kit/lineas.h"
#include "app/kit/pagina_documento.h"
#include "common/util_sistema.h"

namespace kit {

// Starts with no rows; PintarFilas later sets the row count and fills the cells.
QTableWidget* CrearRejillaLista(const char* nombre, const QStringList& titulos, QWidget* padre) {
  auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), padre);
  g->setObjectName(nombre);
  g->setHorizontalHeaderLabels(titulos);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  return g;
}

QLabel* CrearMemo(const char* nombre, bool seleccionable) {
  auto* l = new QLabel;
  l->setObjectName(nombre);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->setWordWrap(true);
  if (seleccionable) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  l->setMargin(6);
  return l;
}

// The scroll area takes ownership of `contenido`. Because it is resizable, the content follows the
// viewport's width and height, and scroll bars appear only once it would go below its minimum
// size.
QWidget* Desplazable(QWidget* contenido) {
  auto* area = new QScrollArea;
  area->setWidget(contenido);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}

THojasLineas AnadirHojasLineas(QTabWidget& hojas, const std::array<const char*, 3>& titulos,
                               const std::function<TFormLineas*(std::size_t, QWidget*)>& crear,
                               bool desplazables) {
  // Slots start as nullptr, which CambiarLineas skips. `crear` itself must return a list, since
  // IncrustarEn is called on it at once.
  THojasLineas lineas{};
  for (std::size_t i = 0; i < titulos.size(); ++i) {
    auto* hoja = new QWidget;
    hojas.addTab(desplazables ? Desplazable(hoja) : hoja, QString::fromUtf8(titulos[i]));
    lineas[i] = crear(i, hoja);
    lineas[i]->IncrustarEn(hoja);
  }
  return lineas;
}

TFormLineas* CrearDetalleLineas(const calc::CalcContext& ctx, const char* ventana, const TDescripcionLineas& desc,
                                const QString& rutaIni, QWidget* hoja) {
  // The factory keeps the addresses of `ctx` and `desc`, not copies, so both must outlive the list
  // if it builds its contents later. `rutaIni` is copied and has no such limit.
  const calc::CalcContext* contexto = &ctx;
  return new TFormLineas(
      ctx, ventana,
      [contexto, desc = &desc, rutaIni](app::lists::TPageState& estado) {
        return std::make_unique<TListaLineas>(*contexto, 0, 0, *desc, estado, rutaIni);
      },
      false, {}, {}, {}, hoja);
}

void CambiarLineas(const THojasLineas& lineas, int dueno, int documento) {
  for (TFormLineas* l : lineas) {
    if (l != nullptr) l->Cambiar(dueno, documento);
  }
}

// Built once, on the first call, and shared from then on. "Total" must stay last in `mano_obra`,
// because CrearImportesDocumento takes that entry as the caption of the document's total.
const TTitulosImportes& TitulosImportes() {
  static const TTitulosImportes titulos = {
      {"Horas", "Importe", "Dscto", "B. Imponible", "Impuestos", "Total"},
      {"Importe", "Dscto", "B. Imponible", "Impuestos", "Total"},
      {"Horas", "Importe", "Dscto", "B. Imponible", "Impuestos", "Total", "Importe Mat.", "Dscto Mat.",
       "B. Imponible Mat.", "Impuestos Mat.", "Total Mat."}};
  return titulos;
}

QWidget* CrearImportesDocumento(const TImportesLineas& lineas, const QString& total, const QString& grupoTotal,
                                const TTitulosImportes& titulos) {
  auto* importes = new QWidget;
  auto* rejilla = new QGridLayout(importes);
  int fila = 0;
  // All groups share `fila`, so each one starts where the previous one ended. With 6, 5 and 11
  // labels, the group titles fall on rows 0, 7 and 13, and the final total has its title on row 25
  // and its amount on row 26. The labels drive the loop, so `captions` needs at least as many
  // entries.
  const auto grupo = [&](const QString& titulo, std::span<const QString> etiquetas,
                         std::span<const QString> captions) {
    rejilla->addWidget(new QLabel(titulo), fila++, 0);
    for (std::size_t i = 0; i < etiquetas.size(); ++i) {
      auto* l = new QLabel;
      l->setObjectName(etiquetas[i]);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rejilla->addWidget(new QLabel(captions[i]), fila, 0);
      rejilla->addWidget(l, fila++, 1);
    }
  };
  grupo(QStringLiteral(" Mano de Obra "), *lineas.etiquetas_mano_obra, titulos.mano_obra);
  grupo(QStringLiteral(" Materiales "), *lineas.etiquetas_materiales, titulos.materiales);
  grupo(QStringLiteral(" Trabajos Externos  "), *lineas.etiquetas_externos, titulos.externos);
  // One-element arrays let the single total go through the same lambda as the groups.
  const QString totales[] = {total};
  const QString captionTotal[] = {titulos.mano_obra.back()};
  grupo(grupoTotal, totales, captionTotal);
  // The empty third column absorbs the spare width, keeping each amount next to its caption.
  rejilla->setColumnStretch(2, 1);
  return importes;
}

void CrearPieTotal(QBoxLayout& raiz, const char* info, const char* total) {
  auto* pie = new QHBoxLayout;
  // Either the stretched information line or the blank stretch takes the free width, so the total
  // ends up at the right in both cases.
  if (info != nullptr) {
    auto* linea = new QLabel;
    linea->setObjectName(info);
    pie->addWidget(linea, 1);
  } else {
    pie->addStretch();
  }
  auto* etiqueta = new QLabel;
  etiqueta->setObjectName(total);
  pie->addWidget(etiqueta);
  raiz.addLayout(pie);
}

void CrearNavegadorVisor(QWidget& visor, QBoxLayout& capa, const std::function<void(int)>& mover, bool pulsadores,
                         const char* nombre) {
  auto* fila = new QHBoxLayout;
  const std::pair<int, const char*> pasos[] = {{-2, "Primer Registro"}, {-1, "Registro Anterior"},
                                               {1, "Registro Siguiente"}, {2, "Ultimo Registro"}};
  const char* flechas[] = {"|<", "<", ">", ">|"};
  for (int i = 0; i < 4; ++i) {
    // The casts give both branches of the conditional one common type, which it needs to compile.
    QAbstractButton* b = pulsadores ? static_cast<QAbstractButton*>(new QPushButton(&visor))
                                    : static_cast<QAbstractButton*>(new QToolButton(&visor));
    b->setText(QString::fromLatin1(flechas[i]));
    if (nombre != nullptr) b->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(nombre)).arg(i));
    b->setToolTip(QString::fromUtf8(pasos[i].second));
    // `mover` and the step are copied into each connection, so they outlive this call. With
    // `visor` as context the connection ends with the viewer, but whatever `mover` refers to must
    // last as long.
    QObject::connect(b, &QAbstractButton::clicked, &visor, [mover, paso = pasos[i].first] { mover(paso); });
    fila->addWidget(b);
  }
  fila->addStretch();
  capa.addLayout(fila);
}

void CrearPieCancelar(QDialog& visor, QBoxLayout& capa) {
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), &visor);
  cancelar->setObjectName("BtnCancelar");
  QObject::connect(cancelar, &QPushButton::clicked, &visor, &QDialog::reject);
  botones->addWidget(cancelar);
  capa.addLayout(botones);
}

void AbrirFichero(const QString& ruta) {
  if (!ruta.isEmpty()) common::AbrirDocumento(ruta);
}

}  // namespace kit
