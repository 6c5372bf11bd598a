#include "app/vehicles/forms/form_filtro_vehi_controles.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace vehicles::forms {

namespace {

struct TControlInfo {
  const char* nombre;
  const char* etiqueta;
};

const TControlInfo kControles[kCriteriosVehi] = {
    {"CbEmpresa", "Empresa"},           {"CbTipoVehi", "Tipo Vehículo"},    {"CbMarca", "Marca"},
    {"CbModelo", "Modelo"},             {"CbLocalizacion", "Localización"}, {"CbEstadoVehi", "     Estado "},
    {"MeDel", "Fecha Matrícula"},       {"MeAl", "Fecha Alta"},
};

bool EsFecha(TCriterioVehi c) { return c == TCriterioVehi::FechaMatricula || c == TCriterioVehi::FechaAlta; }

std::size_t Indice(TCriterioVehi c) { return static_cast<std::size_t>(c); }

}  // namespace

TControlesFiltroVehi::TControlesFiltroVehi(QWidget& panel, TControlesCriteriosVehi& criterios)
    : QObject(&panel), criterios_(criterios) {
  auto* capa = new QGridLayout(&panel);
  int fila = 0;
  for (TCriterioVehi c : TodosCriteriosVehi()) {
    const std::size_t i = Indice(c);
    const TControlInfo& info = kControles[i];
    auto* etiqueta = new QLabel(QString::fromUtf8(info.etiqueta), &panel);
    capa->addWidget(etiqueta, fila, 0);
    auto* quitar = new QToolButton(&panel);
    quitar->setObjectName(BotonQuitarCriterio(c));
    quitar->setText(QStringLiteral("X"));
    quitar->setToolTip(QStringLiteral("Eliminar Filtro"));
    quitar_[i] = quitar;
    if (EsFecha(c)) {
      auto* edit = new QLineEdit(&panel);
      edit->setObjectName(QString::fromLatin1(info.nombre));
      edit->setInputMask(QStringLiteral("99/99/9999;_"));
      edit->setMaxLength(10);
      auto* boton = new common::tBotonFecha(&panel);
      boton->setObjectName(c == TCriterioVehi::FechaMatricula ? QStringLiteral("BtnDel") : QStringLiteral("BtnAl"));
      boton->setToolTip(common::TituloSeleccionarFecha());
      boton->SetEditComp(edit);
      capa->addWidget(edit, fila, 1);
      capa->addWidget(boton, fila, 2);
      connect(edit, &QLineEdit::textChanged, this, [this, c, edit] {
        if (mostrando_) return;
        common::EjecutarProtegido([&] {
          criterios_.CambiarTextoFecha(c, edit->displayText());
          return true;
        });
        quitar_[Indice(c)]->setEnabled(criterios_.QuitarHabilitado(c));
      });
      controles_[i] = edit;
    } else {
      auto* combo = new QComboBox(&panel);
      combo->setObjectName(QString::fromLatin1(info.nombre));
      combo->setMaxVisibleItems(30);
      capa->addWidget(combo, fila, 1, 1, 2);
      connect(combo, &QComboBox::activated, this, [this, c, combo](int indice) {
        if (mostrando_ || indice < 0) return;
        const int codigo = combo->itemData(indice).toInt();
        common::EjecutarProtegido([&] {
          criterios_.Elegir(c, codigo);
          return true;
        });
        Mostrar();
      });
      controles_[i] = combo;
    }
    capa->addWidget(quitar, fila, 3);
    connect(quitar, &QToolButton::clicked, this, [this, c] {
      criterios_.Quitar(c);
      Mostrar();
    });
    controles_[i]->installEventFilter(this);
    ++fila;
  }
}

QComboBox* TControlesFiltroVehi::Combo(TCriterioVehi c) const {
  return EsFecha(c) ? nullptr : static_cast<QComboBox*>(controles_[Indice(c)]);
}

QLineEdit* TControlesFiltroVehi::EditFecha(TCriterioVehi c) const {
  return EsFecha(c) ? static_cast<QLineEdit*>(controles_[Indice(c)]) : nullptr;
}

QToolButton* TControlesFiltroVehi::BotonQuitar(TCriterioVehi c) const { return quitar_[Indice(c)]; }

void TControlesFiltroVehi::LlenarCombo(TCriterioVehi c) {
  QComboBox* combo = Combo(c);
  combo->clear();
  for (const TOpcionCatalogo& o : criterios_.Opciones(c)) combo->addItem(o.Texto, o.Codigo);
  const QString texto = criterios_.TextoControl(c);
  combo->setCurrentIndex(texto.isEmpty() ? -1 : combo->findText(texto));
}

void TControlesFiltroVehi::Mostrar() {
  mostrando_ = true;
  for (TCriterioVehi c : TodosCriteriosVehi()) {
    if (EsFecha(c)) {
      QLineEdit* edit = EditFecha(c);
      const QString texto = criterios_.TextoControl(c);
      if (texto.isEmpty()) {
        edit->clear();
      } else if (edit->displayText() != texto) {
        edit->setText(texto);
      }
    } else {
      LlenarCombo(c);
    }
    quitar_[Indice(c)]->setEnabled(criterios_.QuitarHabilitado(c));
  }
  mostrando_ = false;
}

bool TControlesFiltroVehi::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
    for (TCriterioVehi c : TodosCriteriosVehi()) {
      // The state list keeps its item: the Delete key does nothing there.
      if (controles_[Indice(c)] != objeto) continue;
      if (c != TCriterioVehi::Estado) {
        criterios_.Quitar(c);
        Mostrar();
      }
      return true;
    }
  }
  return QObject::eventFilter(objeto, evento);
}

}  // namespace vehicles::forms
