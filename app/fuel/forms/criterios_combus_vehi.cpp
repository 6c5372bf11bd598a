/*
 * Builds the rows of the fuel criteria dialogs and wires each control to the value it edits. Two
 * builders share one table of catalogues: one writes straight into a caller's filter and starts
 * with empty controls, the other loads a dialog's copy into the controls and writes back to it.
 * Both fill the lists before connecting their signals, so building them changes no criterion. From
 * then on a change in a control stores the value and switches its remove button on or off.
 */
#include "app/fuel/forms/criterios_combus_vehi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace fuel {
namespace {

// A catalogue criterion's list, its catalogue and its remove button.
struct TCatalogoCriterio {
  // The combo name here serves the page filter dialogs; the other builder passes its own names.
  const char *combo, *tabla, *campo, *quitar;
  int TFiltroCombusVehi::*valor;
};

// Rows stand in enum order from Deposito on: Combustible is 5 and Deposito 2, so index 3 picks the
// fourth row. A new catalogue must take the same place in both, and the two dates, which come
// before Deposito, must not be passed here.
const TCatalogoCriterio& Catalogo(TCriterioCombus criterio) {
  static const TCatalogoCriterio kCatalogos[] = {
      {"CbDeposito", "DepoCombus", "DEPOSITO", "BtnEliminaFiltroD", &TFiltroCombusVehi::Deposito},
      {"CbSurtidor", "OtrosDepCombus", "DEPOSITO", "BtnEliminaFiltroS", &TFiltroCombusVehi::Surtidor},
      {"CbFormaPago", "FormaPagoCombus", "FORMA_PAGO", "BtnEliminaFiltroFP", &TFiltroCombusVehi::FormaPago},
      {"CbCombustible", "Combustibles", "COMBUSTIBLE", "BtnEliminaFiltroC", &TFiltroCombusVehi::Combustible},
      {"CbReposPor", "Conductores", "CONDUCTOR", "BtnEliminaFiltroRP", &TFiltroCombusVehi::RepostadoPor},
  };
  return kCatalogos[static_cast<int>(criterio) - static_cast<int>(TCriterioCombus::Deposito)];
}

QPushButton* BotonQuitar(QWidget& datos, const char* nombre) {
  auto* b = app::lists::BotonEliminar(&datos, QString());
  b->setObjectName(nombre);
  b->setToolTip("Eliminar Filtro");
  return b;
}

}  // namespace

// The value already in filtro is not read: it stays as it is until its control changes.
TControlesCriteriosCombus CrearCriteriosCombusVehi(const calc::CalcContext& ctx, QWidget& datos, QFormLayout& campos,
                                                   TFiltroCombusVehi& filtro, const TTextosCriteriosCombus& textos) {
  const auto boton = [&](const char* nombre) {
    QPushButton* b = BotonQuitar(datos, nombre);
    b->setEnabled(false);
    return b;
  };
  const auto fecha = [&](const char* nombre, const char* etiqueta, const char* quitar,
                         QDate TFiltroCombusVehi::*valor) {
    auto* e = new QLineEdit(&datos);
    e->setObjectName(nombre);
    common::PrepararEditFecha(e, true);
    QPushButton* b = boton(quitar);
    campos.addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(&datos, e, b));
    QObject::connect(e, &QLineEdit::textChanged, &datos, [&filtro, e, b, valor] {
      filtro.*valor = common::FechaDeEdit(e);
      b->setEnabled((filtro.*valor).isValid());
    });
    // Clearing the edit is enough: textChanged runs the handler above, which stores the empty date
    // and disables the button.
    QObject::connect(b, &QPushButton::clicked, e, &QLineEdit::clear);
    return e;
  };
  const auto combo = [&](const char* nombre, const char* etiqueta, TCriterioCombus criterio) {
    const TCatalogoCriterio& k = Catalogo(criterio);
    auto* c = new QComboBox(&datos);
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, ctx, k.tabla, k.campo);
    QPushButton* b = boton(k.quitar);
    campos.addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(&datos, c, b));
    QObject::connect(c, &QComboBox::currentIndexChanged, &datos, [&filtro, c, b, valor = k.valor] {
      filtro.*valor = c->currentData().toInt();
      b->setEnabled(filtro.*valor > 0);
    });
    QObject::connect(b, &QPushButton::clicked, c, [c] { app::lists::ElegirEnCombo(*c, 0); });
    return c;
  };
  TControlesCriteriosCombus controles;
  controles.del = fecha("MeDel", textos.desde, "BtnEliminaFiltroDel", &TFiltroCombusVehi::Desde);
  controles.al = fecha("MeAl", textos.hasta, "BtnEliminaFiltroAl", &TFiltroCombusVehi::Hasta);
  controles.deposito = combo("CbDeposito", textos.deposito, TCriterioCombus::Deposito);
  combo("CbSurtidor", textos.surtidor, TCriterioCombus::Surtidor);
  combo("CbFormaPago", textos.forma_pago, TCriterioCombus::FormaPago);
  combo("CbCombustible", textos.combustible, TCriterioCombus::Combustible);
  combo(textos.combo_repostado, textos.repostado, TCriterioCombus::RepostadoPor);
  return controles;
}

TControlesFiltroCombus CrearFiltroCombus(const calc::CalcContext& ctx, QWidget& datos, QFormLayout& campos,
                                         TDialogoFiltroCombus& dialogo,
                                         std::initializer_list<TFilaFiltroCombus> filas) {
  TControlesFiltroCombus r;
  // Taken before any control exists, because filling the first date edit makes leer read both.
  // With 01/03 to 31/03 saved, setting the first date finds the second edit still empty and wipes
  // Hasta from the dialog's copy; the value kept here then puts it back.
  const TFiltroCombusVehi como_vino = dialogo.Copia();
  const auto fecha = [&](bool desde, const char* etiqueta) {
    auto* e = new QLineEdit(&datos);
    e->setObjectName(desde ? "MeDel" : "MeAl");
    common::PrepararEditFecha(e, true);
    auto* fila = new QWidget(&datos);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(e, 1);
    auto* calendario = new common::tBotonFecha(fila);
    calendario->setObjectName(desde ? "BtnDel" : "BtnAl");
    calendario->SetEditComp(e);
    capa->addWidget(calendario);
    QPushButton* quitar = BotonQuitar(datos, desde ? "BtnEliminaFiltroDel" : "BtnEliminaFiltroAl");
    capa->addWidget(quitar);
    campos.addRow(QString::fromUtf8(etiqueta), fila);
    QObject::connect(quitar, &QPushButton::clicked, e, &QLineEdit::clear);
    kit::QuitarConSuprimir(e, [e] { e->clear(); });
    r.quitar[static_cast<int>(desde ? TCriterioCombus::Desde : TCriterioCombus::Hasta)] = quitar;
    return e;
  };
  const auto combo = [&](TCriterioCombus criterio, const char* etiqueta) {
    const TCatalogoCriterio& k = Catalogo(criterio);
    auto* c = new QComboBox(&datos);
    c->setObjectName(k.combo);
    app::lists::LlenarComboCatalogo(*c, ctx, k.tabla, k.campo);
    app::lists::ElegirEnCombo(*c, dialogo.Copia().*k.valor);
    QPushButton* quitar = BotonQuitar(datos, k.quitar);
    // Goes by the saved code, not by what the list shows, so a code missing from the catalogue can
    // still be removed.
    quitar->setEnabled(dialogo.Copia().*k.valor > 0);
    campos.addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(&datos, c, quitar));
    QObject::connect(c, &QComboBox::currentIndexChanged, &datos, [&dialogo, c, quitar, valor = k.valor] {
      dialogo.Copia().*valor = c->currentData().toInt();
      quitar->setEnabled(dialogo.Copia().*valor > 0);
    });
    // Writes the 0 itself instead of relying on the list's signal: when the list already shows
    // nothing, choosing 0 may change no index, and the old code would stay in the copy.
    const auto quitar_criterio = [&dialogo, c, quitar, valor = k.valor] {
      app::lists::ElegirEnCombo(*c, 0);
      dialogo.Copia().*valor = 0;
      quitar->setEnabled(false);
    };
    QObject::connect(quitar, &QPushButton::clicked, &datos, quitar_criterio);
    kit::QuitarConSuprimir(c, quitar_criterio);
    r.combos[static_cast<int>(criterio)] = c;
    r.quitar[static_cast<int>(criterio)] = quitar;
  };
  for (const TFilaFiltroCombus& fila : filas) {
    switch (fila.criterio) {
      case TCriterioCombus::Desde:
        r.del = fecha(true, fila.etiqueta);
        break;
      case TCriterioCombus::Hasta:
        r.al = fecha(false, fila.etiqueta);
        break;
      default:
        combo(fila.criterio, fila.etiqueta);
    }
  }
  // Either date typed reads both.
  QPushButton* quitar_del = r.Quitar(TCriterioCombus::Desde);
  QPushButton* quitar_al = r.Quitar(TCriterioCombus::Hasta);
  // Needs both date rows in filas, since the two edits and their buttons are used without a null
  // test.
  const auto leer = [&dialogo, del = r.del, al = r.al, quitar_del, quitar_al] {
    dialogo.FechaDesde(del->text());
    dialogo.FechaHasta(al->text());
    quitar_del->setEnabled(dialogo.Copia().Desde.isValid());
    quitar_al->setEnabled(dialogo.Copia().Hasta.isValid());
  };
  for (QLineEdit* e : {r.del, r.al}) QObject::connect(e, &QLineEdit::textChanged, &datos, leer);
  common::PonerFechaEnEdit(r.del, como_vino.Desde);
  common::PonerFechaEnEdit(r.al, como_vino.Hasta);
  // Setting an empty date in an empty edit sends no textChanged, so this call is what gives the
  // remove buttons their first state.
  leer();
  return r;
}

}  // namespace fuel
