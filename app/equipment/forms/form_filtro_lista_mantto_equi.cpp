/*
 * Collects the criteria for the equipment maintenance reports and runs the chosen one. The rules
 * object made in the constructor holds the state: a click hands the choice to Reglas() and then
 * calls Pintar, which redraws the choices, the task combos and BtnAceptar from the rules. Aceptar
 * asks the rules for the report and gives it to Previsualizar. The flag pintando_ keeps the
 * handlers from answering changes that Pintar itself makes.
 */
#include "app/equipment/forms/form_filtro_lista_mantto_equi.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/purchasing/ventanas_compras.h"
#include "common/excepciones.h"
#include "common/vista_previa_preparada.h"

namespace equipos {

namespace {

// An exclusive group will not let its checked button be cleared, so exclusivity is lifted while
// the marks are set. An id that no button has, such as -1, leaves the whole group unmarked.
void MarcarOpcionEqui(QButtonGroup* grupo, int id) {
  grupo->setExclusive(false);
  for (QAbstractButton* b : grupo->buttons()) b->setChecked(grupo->id(b) == id);
  grupo->setExclusive(true);
}

}  // namespace

TFormFiltroListaManttoEqui::TFormFiltroListaManttoEqui(const calc::CalcContext& ctx, int equipo, int registro,
                                                       QWidget* owner)
    : kit::TFormCriteriosHisto(ctx, QStringLiteral("FormFiltroListaManttoEqui"),
                               std::make_unique<TFiltroListaManttoEqui>(ctx), QStringLiteral("RgEquiSele"),
                               {QStringLiteral("Equipo Selccionado"), QStringLiteral("Todos los Equipos")}, 2, owner),
      equipo_(equipo),
      registro_(registro) {
  Previsualizar = [](const platform::report::PreparedReport& informe) {
    common::MostrarVistaPreviaPreparada(informe, QStringLiteral("Tareas de Mantenimiento de Equipos"));
  };
  // The two task criteria are filed in Controles().Otros under kTarea and kOtraTarea. Pintar looks
  // them up there with at(), which throws on an absent key, so both must be added before the first
  // paint.
  Controles().AnadirCriterio(TFiltroListaManttoEqui::kTarea, QStringLiteral("Tareas Mantto."), "CbTareasMantto",
                             "TareasManttoEqui", "TAREA", "BtnEliminaFiltroTM");
  Controles().AnadirCriterio(TFiltroListaManttoEqui::kOtraTarea, QStringLiteral("Otras Tareas"),
                             "CbOtrasTareasMantto", "OtrasTareasManttoEqui", "TAREA", "BtnEliminaFiltroOT");
  // The report's choices above the buttons.
  auto* opciones = new QVBoxLayout;
  RgTareas = kit::GrupoOpciones(*this, *opciones, QStringLiteral("RgTareas"),
                                {QStringLiteral("Mantenimiento"), QStringLiteral("Otras Tareas")}, 2);
  RgProxMantto =
      kit::GrupoOpciones(*this, *opciones, QStringLiteral("RgProxMantto"), {QStringLiteral("Prox. Mantto")}, 1);
  RgManoObra = kit::GrupoOpciones(*this, *opciones, QStringLiteral("RgManoObra"),
                                  {QStringLiteral("Mano de Obra      "), QStringLiteral("Materiales"),
                                   QStringLiteral("Ambos")},
                                  3);
  // The group has a single button; left exclusive, it could be checked but never unchecked by a
  // click.
  RgProxMantto->setExclusive(false);
  // The choices go in just before the last item of raiz_, so the button row stays last and the
  // next line can find it there.
  raiz_->insertLayout(raiz_->count() - 1, opciones);
  auto* botones = qobject_cast<QHBoxLayout*>(raiz_->itemAt(raiz_->count() - 1)->layout());
  auto* conduce = new QPushButton(QStringLiteral("Conduce Materiales"), this);
  conduce->setObjectName(QStringLiteral("Button1"));
  conduce->setEnabled(registro_ > 0);
  auto* limpiar = new QPushButton(QStringLiteral("&Limpiar"), this);
  limpiar->setObjectName(QStringLiteral("BtnLimpiar"));
  limpiar->setToolTip(QStringLiteral("Limpiar campos"));
  // The cast gives null if the last item is not a horizontal layout; the two buttons then stay out
  // of any layout.
  if (botones != nullptr) {
    botones->insertWidget(1, conduce);
    botones->addWidget(limpiar);
  }

  // Connected after the base constructor has run, so a slot it connected to this signal is called
  // before the repaint.
  connect(Opciones, &QButtonGroup::idClicked, this, [this] { Pintar(); });
  connect(RgTareas, &QButtonGroup::idClicked, this, [this](int id) {
    if (pintando_) return;
    Reglas().ElegirTipoTarea(id);
    Pintar();
  });
  connect(RgProxMantto, &QButtonGroup::idClicked, this, [this] {
    if (pintando_) return;
    Reglas().ElegirProxMantto(RgProxMantto->button(0)->isChecked());
    Pintar();
  });
  connect(RgManoObra, &QButtonGroup::idClicked, this, [this](int id) {
    if (pintando_) return;
    Reglas().ElegirSecciones(id);
    Pintar();
  });
  for (const auto& [nombre, controles] : Controles().Otros) {
    connect(controles.first, &QComboBox::activated, this, [this] { Pintar(); });
    connect(controles.second, &QPushButton::clicked, this, [this] { Pintar(); });
  }
  connect(BtnAceptar, &QPushButton::clicked, this, &TFormFiltroListaManttoEqui::Aceptar);
  connect(conduce, &QPushButton::clicked, this, &TFormFiltroListaManttoEqui::ConduceMateriales);
  connect(limpiar, &QPushButton::clicked, this, &TFormFiltroListaManttoEqui::Limpiar);
}

void TFormFiltroListaManttoEqui::FormShow() {
  kit::TFormCriteriosHisto::FormShow();
  Pintar();
}

// The choices and the task controls as the rules stand.
void TFormFiltroListaManttoEqui::Pintar() {
  pintando_ = true;
  TFiltroListaManttoEqui& r = Reglas();
  MarcarOpcionEqui(RgTareas, static_cast<int>(r.TipoTarea()));
  RgProxMantto->button(0)->setChecked(r.ProxMantto());
  RgProxMantto->button(0)->setEnabled(r.ProxManttoHabilitado());
  MarcarOpcionEqui(RgManoObra, r.OpcionSecciones());
  // Mostrar comes before the loop so that the enabled states set below for the task controls are
  // the ones that remain.
  Controles().Mostrar();
  const std::pair<const char*, bool> tareas[] = {{TFiltroListaManttoEqui::kTarea, r.TareaHabilitada()},
                                                 {TFiltroListaManttoEqui::kOtraTarea, r.OtraTareaHabilitada()}};
  for (const auto& [nombre, habilitada] : tareas) {
    const auto& [combo, quitar] = Controles().Otros.at(nombre);
    combo->setEnabled(habilitada);
    // A remove button needs both its task kind enabled and a criterion to remove.
    quitar->setEnabled(habilitada && r.QuitarOtroHabilitado(nombre));
  }
  BtnAceptar->setEnabled(r.AceptarHabilitado());
  pintando_ = false;
}

void TFormFiltroListaManttoEqui::Aceptar() {
  common::EjecutarProtegido([&] {
    // The progress window belongs to the form, so the pointer left in the rules stays valid
    // between acceptances.
    Reglas().Progreso = &progreso_;
    if (Reglas().Aceptar(equipo_) == TFiltroListaManttoEqui::TResultado::Informe && Previsualizar)
      Previsualizar(Reglas().Informe());
    return true;
  });
}

void TFormFiltroListaManttoEqui::Limpiar() {
  Reglas().Limpiar();
  // Pintar does not touch the machine choice, so its marks are cleared here by hand, with the
  // group briefly not exclusive.
  Opciones->setExclusive(false);
  for (QAbstractButton* b : Opciones->buttons()) b->setChecked(false);
  Opciones->setExclusive(true);
  Pintar();
}

void TFormFiltroListaManttoEqui::ConduceMateriales() {
  if (registro_ <= 0) return;
  common::EjecutarProtegido([&] {
    purchasing::AbrirGenerarConduce(ctx_, purchasing::TTipoConduce::ManttoEqui, registro_, this);
    return true;
  });
}

}  // namespace equipos
