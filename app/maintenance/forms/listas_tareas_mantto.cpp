/*
 * Fills and serves the two task lists of a record editor, and carries the header fields between
 * their edits and the record's data. Crear has to run first, because the other list methods use
 * the widgets, the editor pointer and the repaint callback it stores. A choice or a deletion goes
 * to the editor and then to that callback; Pintar rebuilds the lists from the editor, so the
 * widgets hold no task data of their own.
 */
#include "app/maintenance/forms/listas_tareas_mantto.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <QListWidget>
#include <QToolButton>

#include "common/controles_fecha.h"

namespace mantto {

void TListasTareasMantto::Crear(QWidget* ventana, QBoxLayout* capa, TEditorRegistroMantto& editor,
                                const TNombresListasTareas& nombres, std::function<void()> pintar) {
  editor_ = &editor;
  pintar_ = std::move(pintar);
  CbTareas = new QComboBox;
  CbTareas->setObjectName("CbTareas");
  Tareas = new QListWidget;
  Tareas->setObjectName(nombres.tareas);
  // The pointer is read here, so a window without a hint passes an empty string, not null.
  if (*nombres.ayuda_tareas != '\0') Tareas->setToolTip(QString::fromUtf8(nombres.ayuda_tareas));
  CbOtras = new QComboBox;
  CbOtras->setObjectName("CbOtrasTareas");
  Otras = new QListWidget;
  Otras->setObjectName(nombres.otras);
  if (*nombres.ayuda_otras != '\0') Otras->setToolTip(QString::fromUtf8(nombres.ayuda_otras));
  capa->addWidget(new QLabel("Tareas realizadas"));
  capa->addWidget(CbTareas);
  capa->addWidget(Tareas);
  capa->addWidget(new QLabel("Otras tareas"));
  auto* fila_otras = new QHBoxLayout;
  fila_otras->addWidget(CbOtras, 1);
  Catalogo = new QToolButton;
  Catalogo->setObjectName(nombres.catalogo);
  Catalogo->setText("...");
  Catalogo->setToolTip(QString::fromUtf8(nombres.ayuda_catalogo));
  fila_otras->addWidget(Catalogo);
  capa->addLayout(fila_otras);
  capa->addWidget(Otras);
  // The window is the connections' context, so they end with it. The handlers hold this object's
  // address, so it must stay in place after Crear.
  auto elegir = [this, ventana](QComboBox* combo, bool otra) {
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), ventana, [this, combo, otra](int i) {
      const int tarea = combo->itemData(i).toInt();
      // The blank first item carries 0: choosing it adds nothing, though the repaint still runs.
      if (tarea > 0) {
        if (otra) {
          editor_->AnadirOtraTarea(tarea);
        } else {
          editor_->AnadirTarea(tarea);
        }
      }
      pintar_();
    });
  };
  elegir(CbTareas, false);
  elegir(CbOtras, true);
  for (QListWidget* lista : {Tareas, Otras}) {
    QObject::connect(lista, &QListWidget::itemActivated, ventana, [this, lista] { EliminarActual(lista); });
  }
}

void TListasTareasMantto::LlenarOfrecidas() const {
  CbTareas->clear();
  CbTareas->addItem(QString(), 0);
  for (const TTareaRegistro& t : editor_->TareasOfrecidas()) CbTareas->addItem(t.STarea, t.Tarea);
  CbOtras->clear();
  CbOtras->addItem(QString(), 0);
  for (const TTareaRegistro& t : editor_->OtrasTareasOfrecidas()) CbOtras->addItem(t.STarea, t.Tarea);
}

void TListasTareasMantto::Pintar() const {
  auto llenar = [](QListWidget* lista, const std::vector<TTareaRegistro>& filas) {
    lista->clear();
    for (const TTareaRegistro& t : filas) {
      auto* item = new QListWidgetItem(t.STarea, lista);
      // The row keeps Codigo, not Tarea, because EliminarActual hands this value to the editor to
      // say which row goes.
      item->setData(Qt::UserRole, t.Codigo);
    }
  };
  llenar(Tareas, editor_->Tareas());
  llenar(Otras, editor_->OtrasTareas());
  // Both combos return to the blank item after a change. They listen to activated, which only the
  // user triggers, so this reset adds no task.
  CbTareas->setCurrentIndex(0);
  CbOtras->setCurrentIndex(0);
}

void TListasTareasMantto::EliminarActual(QListWidget* lista) const {
  QListWidgetItem* item = lista->currentItem();
  if (item == nullptr) return;
  const int fila = item->data(Qt::UserRole).toInt();
  if (lista == Otras) {
    editor_->EliminarOtraTarea(fila);
  } else {
    editor_->EliminarTarea(fila);
  }
  pintar_();
}

void TListasTareasMantto::ElegidaDelCatalogo(int tarea) const {
  // The combo is refilled even when tarea is 0, so what the editor now offers shows although
  // nothing was chosen.
  CbOtras->clear();
  CbOtras->addItem(QString(), 0);
  for (const TTareaRegistro& t : editor_->OtrasTareasOfrecidas()) CbOtras->addItem(t.STarea, t.Tarea);
  if (tarea > 0) editor_->AnadirOtraTarea(tarea);
  pintar_();
}

void TCamposCabeceraMantto::Pintar(const TCabeceraMantto& d) const {
  NumPedido->setText(d.NumPedido);
  Fecha->setText(d.Fecha.isValid() ? d.Fecha.toString("dd/MM/yyyy") : QString());
  Horas->setText(common::FormatearNumero(d.Horas, decimales));
  // findData gives -1 for a workshop that is not listed; max turns that into 0, the first item.
  Taller->setCurrentIndex(std::max(0, Taller->findData(d.Taller)));
  Factura->setText(d.Factura);
  Anverso->setText(d.Anverso);
}

// Taller is not read here, so d keeps the workshop it had.
void TCamposCabeceraMantto::Leer(TCabeceraMantto& d) const {
  d.NumPedido = NumPedido->text().left(15);
  // Text that does not fit dd/MM/yyyy gives an invalid date, which Pintar shows as an empty edit.
  d.Fecha = QDate::fromString(Fecha->text(), "dd/MM/yyyy");
  d.Horas = common::NumeroDeEdit(Horas).value_or(0);
  d.Factura = Factura->text().left(largo_factura);
  d.Anverso = Anverso->text().left(250);
}

}  // namespace mantto
