#include "app/fuel/forms/criterios_combus_vehi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/lists/forms/controles_ventana.h"
#include "common/controles_fecha.h"

namespace fuel {

TControlesCriteriosCombus CrearCriteriosCombusVehi(const calc::CalcContext& ctx, QWidget& datos, QFormLayout& campos,
                                                   TFiltroCombusVehi& filtro, const TTextosCriteriosCombus& textos) {
  const auto boton = [&](const char* nombre) {
    auto* b = app::lists::BotonEliminar(&datos, QString());
    b->setObjectName(nombre);
    b->setToolTip("Eliminar Filtro");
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
    QObject::connect(b, &QPushButton::clicked, e, &QLineEdit::clear);
    return e;
  };
  const auto combo = [&](const char* nombre, const char* etiqueta, const char* tabla, const char* campo,
                         const char* quitar, int TFiltroCombusVehi::*valor) {
    auto* c = new QComboBox(&datos);
    c->setObjectName(nombre);
    app::lists::LlenarComboCatalogo(*c, ctx, tabla, campo);
    QPushButton* b = boton(quitar);
    campos.addRow(QString::fromUtf8(etiqueta), app::lists::ConBoton(&datos, c, b));
    QObject::connect(c, &QComboBox::currentIndexChanged, &datos, [&filtro, c, b, valor] {
      filtro.*valor = c->currentData().toInt();
      b->setEnabled(filtro.*valor > 0);
    });
    QObject::connect(b, &QPushButton::clicked, c, [c] { app::lists::ElegirEnCombo(*c, 0); });
    return c;
  };
  TControlesCriteriosCombus controles;
  controles.del = fecha("MeDel", textos.desde, "BtnEliminaFiltroDel", &TFiltroCombusVehi::Desde);
  controles.al = fecha("MeAl", textos.hasta, "BtnEliminaFiltroAl", &TFiltroCombusVehi::Hasta);
  controles.deposito =
      combo("CbDeposito", textos.deposito, "DepoCombus", "DEPOSITO", "BtnEliminaFiltroD", &TFiltroCombusVehi::Deposito);
  combo("CbSurtidor", textos.surtidor, "OtrosDepCombus", "DEPOSITO", "BtnEliminaFiltroS", &TFiltroCombusVehi::Surtidor);
  combo("CbFormaPago", textos.forma_pago, "FormaPagoCombus", "FORMA_PAGO", "BtnEliminaFiltroFP",
        &TFiltroCombusVehi::FormaPago);
  combo("CbCombustible", textos.combustible, "Combustibles", "COMBUSTIBLE", "BtnEliminaFiltroC",
        &TFiltroCombusVehi::Combustible);
  combo(textos.combo_repostado, textos.repostado, "Conductores", "CONDUCTOR", "BtnEliminaFiltroRP",
        &TFiltroCombusVehi::RepostadoPor);
  return controles;
}

}  // namespace fuel
