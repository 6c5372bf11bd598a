// The listings that stage only what they print, over a generated fleet
// (offscreen: their notes measure text).
#include <gtest/gtest.h>

#include <QRectF>
#include <QString>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/vehreports/informes_listados.h"
#include "app/vehreports/listados_matri.h"
#include "engine/sql/datasets/db_values.h"
#include "platform/report/prepared_report.h"
#include "tests/app/vehreports/flota_fixture.h"

namespace vehreports::testing {

// "Datos Técnicos", the years of use and the state report stage only the
// vehicle fields they print (and those of the list's orders): each prints
// the same pages as over the whole records, every text of the vehicles
// filled so that a printed field left out would show.
TEST_F(FlotaTest, ListingsOfThePrintedFieldsPrintWhatTheWholeRecordsPrint) {
  {
    calc::TTabla matriculas(ctx(), calc::TBase::Principal, "Matriculas");
    int n = 0;
    for (matriculas->First(); !matriculas->Eof(); matriculas->Next()) {
      if (n++ % 7 != 0) continue;
      matriculas->Edit();
      for (int i = 0; i < matriculas->FieldCount(); ++i) {
        engine::TField& f = matriculas->Fields(i);
        if (!engine::IsTextType(f.DataType()) || !f.AsString().empty()) continue;
        std::string texto = f.FieldName() + "-" + std::to_string(n);
        if (f.Size() > 0) texto.resize(std::min<std::size_t>(texto.size(), static_cast<std::size_t>(f.Size())));
        f.SetAsString(texto);
      }
      matriculas->Post();
    }
  }
  // Every item of every page: its kind, place and text.
  const auto paginas = [](const platform::report::PreparedReport& informe) {
    std::vector<std::string> items;
    for (const auto& pagina : informe.pages) {
      items.push_back("--");
      for (const platform::report::DrawItem& item : pagina.items) {
        const QRectF& r = item.rect;
        items.push_back(std::to_string(static_cast<int>(item.type)) + " " + std::to_string(r.x()) + "," +
                        std::to_string(r.y()) + "," + std::to_string(r.width()) + "," +
                        std::to_string(r.height()) + " " + informe.ItemText(item).toStdString());
      }
    }
    return items;
  };
  TCriteriosInformes c;
  c.SoloMatriSel = false;
  c.AniosHasta = 99;
  struct TCaso {
    int tipo;
    std::function<int(const std::vector<std::string>&)> llenar;
    std::function<platform::report::PreparedReport()> informe;
  };
  const std::vector<TCaso> casos = {
      {kDatosTecnicos, [&](const auto& campos) { return LlenarListaVehi(ctx(), c, {}, campos); },
       [&] { return InformeDatosTecnicos(ctx(), "Orden_Matri"); }},
      {kAniosUso, [&](const auto& campos) { return LlenarAniosUso(ctx(), c, nullptr, {}, campos); },
       [&] { return InformeVehiAnios(ctx(), "Orden_Marca", QStringLiteral("Años")); }},
      {kEstadoVehiculos, [&](const auto& campos) { return LlenarEstadoMatri(ctx(), c, {}, campos); },
       [&] { return InformeVehiEstado(ctx()); }},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.tipo);
    const std::vector<std::string> impresos = ListaVehiImpresos(caso.tipo);
    ASSERT_FALSE(impresos.empty());
    const int enteros = caso.llenar({});
    const std::vector<std::string> de_enteros = paginas(caso.informe());
    ASSERT_EQ(caso.llenar(impresos), enteros);
    EXPECT_GE(enteros, vehiculos_);
    const std::vector<std::string> de_impresos = paginas(caso.informe());
    EXPECT_EQ(de_impresos, de_enteros);
    // What the listing does not print stays out of its rows.
    calc::TTabla lista(ctx(), calc::TBase::Local, "ListaVehi");
    for (lista->First(); !lista->Eof(); lista->Next()) EXPECT_TRUE(lista.Campo("CARPETA_DOC").AsString().empty());
  }
}

}  // namespace vehreports::testing
