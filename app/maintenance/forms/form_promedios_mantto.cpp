/*
 * Lets the user narrow the maintenance averages by number plate and dates, then shows the five
 * figures the controller works out. Each user action changes the controller first and then calls
 * Pintar, which copies the labels' texts and the state of the clear buttons back from it. The
 * pintando_ flag separates text changes made by code from those typed by the user. Calculations
 * can be repeated while the dialog is open.
 */
#include "app/maintenance/forms/form_promedios_mantto.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/maintenance/forms/form_filtro_informe_mantto.h"
#include "common/controles_fecha.h"
#include "common/excepciones.h"

namespace mantto {

TFormPromedioMantto::TFormPromedioMantto(const calc::CalcContext& ctx, QWidget* owner)
    : tFormBase(owner), promedio_(ctx) {
  setObjectName("FormPromedioMantto");
  setWindowTitle(QStringLiteral("Promedio de Mantenimiento"));
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QGridLayout;
  raiz->addLayout(datos);
  matricula_ = new QComboBox(this);
  matricula_->setObjectName("CbMatricula");
  // Lets eventFilter see the Delete key before the combo box handles it.
  matricula_->installEventFilter(this);
  quitarMatricula_ = BotonQuitarFiltro(this, "BtnQuitarMatricula");
  datos->addWidget(new QLabel(QStringLiteral("Matrícula"), this), 0, 0);
  datos->addWidget(matricula_, 0, 1);
  datos->addWidget(quitarMatricula_, 0, 2);
  desde_ = FilaFecha(this, datos, 1, QStringLiteral("Desde"), "EdDesde", "BtnQuitarDesde", quitarDesde_);
  hasta_ = FilaFecha(this, datos, 2, QStringLiteral("Hasta"), "EdHasta", "BtnQuitarHasta", quitarHasta_);
  const std::pair<const char*, const char*> resultados[] = {
      {"LblTotal", "Total Mantenimientos realizados:"},
      {"LblKm", "Mantenimientos por Km. en tiempo:"},
      {"LblFecha", "Mantenimientos por Fecha en tiempo:"},
      {"LblHoras", "Mantenimientos por Horas en tiempo:"},
      {"LblPromedio", "Promedio:"}};
  // Rows 0 to 2 hold the filters, so the five results take rows 3 to 7. Row 7 is "LblPromedio",
  // the only one given a "%" sign; adding or reordering results moves that test.
  int fila = 3;
  for (const auto& [nombre, texto] : resultados) {
    auto* valor = new QLabel(this);
    // The object name is the key by which Resultado finds the label again.
    valor->setObjectName(nombre);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    datos->addWidget(new QLabel(QString::fromUtf8(texto), this), fila, 0);
    datos->addWidget(valor, fila, 1);
    if (fila == 7) datos->addWidget(new QLabel(QStringLiteral("%"), this), fila, 2);
    ++fila;
  }
  auto* botones = new QHBoxLayout;
  raiz->addLayout(botones);
  calcular_ = new QPushButton(QStringLiteral("&Calcular"), this);
  calcular_->setObjectName("BtnCalcular");
  calcular_->setToolTip(QStringLiteral("Aceptar los datos y cerrar el diálogo"));
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setObjectName("BtnCancelar");
  cancelar->setToolTip(QStringLiteral("Rechazar los datos y cerrar el diálogo"));
  botones->addStretch();
  botones->addWidget(calcular_);
  botones->addWidget(cancelar);

  // The activated signal comes from user choices only, so setting the index from code does not
  // change the filter.
  connect(matricula_, &QComboBox::activated, this, [this] {
    common::EjecutarProtegido([this] {
      promedio_.ElegirMatricula(matricula_->currentText());
      return true;
    });
    Pintar();
  });
  connect(quitarMatricula_, &QPushButton::clicked, this, [this] {
    promedio_.QuitarMatricula();
    Pintar();
  });
  for (QLineEdit* e : {desde_, hasta_}) {
    connect(e, &QLineEdit::textChanged, this, [this, e] {
      // Clearing a field from code also emits textChanged; the flag stops that from being taken as
      // typing. Real typing passes the text on at every keystroke, unfinished dates included.
      if (pintando_) return;
      common::EjecutarProtegido([&] {
        if (e == desde_) {
          promedio_.CambiarDesde(e->text());
        } else {
          promedio_.CambiarHasta(e->text());
        }
        return true;
      });
      Pintar();
    });
  }
  connect(quitarDesde_, &QPushButton::clicked, this, [this] { QuitarFecha(desde_); });
  connect(quitarHasta_, &QPushButton::clicked, this, [this] { QuitarFecha(hasta_); });
  connect(calcular_, &QPushButton::clicked, this, &TFormPromedioMantto::Calcular);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// An unknown name gives null, and Pintar uses the result unchecked, so the names there must match
// those set in the constructor.
QLabel* TFormPromedioMantto::Resultado(const char* nombre) const { return findChild<QLabel*>(nombre); }

void TFormPromedioMantto::FormShow() {
  common::EjecutarProtegido([this] {
    // Comes first because the number plates are read from the controller just below.
    promedio_.Mostrar();
    return true;
  });
  pintando_ = true;
  matricula_->clear();
  matricula_->addItems(promedio_.Matriculas());
  // A combo box selects its first entry when items are added to an empty list; -1 leaves no plate
  // chosen.
  matricula_->setCurrentIndex(-1);
  desde_->clear();
  hasta_->clear();
  pintando_ = false;
  Pintar();
}

void TFormPromedioMantto::Pintar() {
  const TPromedioMantto::TEtiquetas& e = promedio_.Etiquetas();
  Resultado("LblTotal")->setText(e.Total);
  Resultado("LblKm")->setText(e.PorKm);
  Resultado("LblFecha")->setText(e.PorFecha);
  Resultado("LblHoras")->setText(e.PorHoras);
  Resultado("LblPromedio")->setText(e.Promedio);
  quitarMatricula_->setEnabled(promedio_.QuitarMatriculaHabilitado());
  quitarDesde_->setEnabled(promedio_.QuitarDesdeHabilitado());
  quitarHasta_->setEnabled(promedio_.QuitarHastaHabilitado());
}

void TFormPromedioMantto::QuitarFecha(QLineEdit* edit) {
  // Any field other than desde_ is treated as the end date, so only these two may be passed in.
  if (edit == desde_) {
    promedio_.QuitarDesde();
  } else {
    promedio_.QuitarHasta();
  }
  // The controller has already dropped the date; without the flag, clear() would report an empty
  // text to it as a new edit and repaint twice.
  pintando_ = true;
  edit->clear();
  pintando_ = false;
  Pintar();
}

void TFormPromedioMantto::Calcular() {
  common::EjecutarProtegido([this] {
    // Set before the calculation starts, so the controller can use this dialog's progress window
    // during it.
    promedio_.Progreso = &progreso_;
    promedio_.Calcular();
    return true;
  });
  Pintar();
}

bool TFormPromedioMantto::eventFilter(QObject* objeto, QEvent* evento) {
  // The type is tested first because the cast is valid for key events only.
  if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
    if (objeto == matricula_) {
      promedio_.QuitarMatricula();
      // Changing the index from code does not emit activated, which is why the controller is told
      // separately.
      matricula_->setCurrentIndex(-1);
      Pintar();
      return true;
    }
    if (objeto == desde_ || objeto == hasta_) {
      // Returning true afterwards consumes the key, so Delete empties the whole date instead of
      // removing one character.
      QuitarFecha(static_cast<QLineEdit*>(objeto));
      return true;
    }
  }
  return tFormBase::eventFilter(objeto, evento);
}

}  // namespace mantto
