// The listings that stage only what they print, over a generated fleet
// (offscreen: their notes measure text).
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>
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

namespace {

// Fills every empty text of every 7th vehicle, so that a printed field
// left out of a listing's rows would show.
void LlenarTextosVacios(const calc::CalcContext& ctx) {
  calc::TTabla matriculas(ctx, calc::TBase::Principal, "Matriculas");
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
std::vector<std::string> Paginas(const platform::report::PreparedReport& informe) {
  std::vector<std::string> items;
  for (const auto& pagina : informe.pages) {
    items.push_back("--");
    for (const platform::report::DrawItem& item : pagina.items) {
      const QRectF& r = item.rect;
      items.push_back(std::to_string(static_cast<int>(item.type)) + " " + std::to_string(r.x()) + "," +
                      std::to_string(r.y()) + "," + std::to_string(r.width()) + "," + std::to_string(r.height()) +
                      " " + informe.ItemText(item).toStdString());
    }
  }
  return items;
}

// A picture file in `carpeta`: its path.
QString EscribirFoto(const QTemporaryDir& carpeta) {
  QImage imagen(8, 8, QImage::Format_RGB32);
  imagen.fill(Qt::red);
  const QString ruta = carpeta.filePath(QStringLiteral("foto.png"));
  EXPECT_TRUE(imagen.save(ruta));
  return ruta;
}

// The number of pictures the report draws.
int Imagenes(const platform::report::PreparedReport& informe) {
  int n = 0;
  for (const auto& pagina : informe.pages) {
    for (const platform::report::DrawItem& item : pagina.items) {
      if (item.type == platform::report::DrawItem::Type::Image) ++n;
    }
  }
  return n;
}

}  // namespace

// The vehicle listing, "Datos Técnicos", the years of use and the state
// report stage only the vehicle fields they print (and those of the list's
// orders): each prints the same pages as over the whole records, every text
// of the vehicles filled so that a printed field left out would show, and
// a vehicle with its own picture.
TEST_F(FlotaTest, ListingsOfThePrintedFieldsPrintWhatTheWholeRecordsPrint) {
  LlenarTextosVacios(ctx());
  const QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  const QString foto = EscribirFoto(carpeta);
  {
    calc::TTabla matriculas(ctx(), calc::TBase::Principal, "Matriculas");
    matriculas->First();
    matriculas->Edit();
    matriculas.Campo("CAMINO").SetAsString(QFileInfo(foto).path().toStdString() + "/");
    matriculas.Campo("NOM_FOTO").SetAsString(QFileInfo(foto).fileName().toStdString());
    matriculas->Post();
  }
  TCriteriosInformes c;
  c.SoloMatriSel = false;
  c.ConFoto = true;
  c.AniosHasta = 99;
  struct TCaso {
    int tipo;
    std::function<int(const std::vector<std::string>&)> llenar;
    std::function<platform::report::PreparedReport()> informe;
  };
  const std::vector<TCaso> casos = {
      {kListadoVehiculos, [&](const auto& campos) { return LlenarListaVehi(ctx(), c, {}, campos); },
       [&] { return InformeListaVehiculos(ctx(), "Orden_Marca"); }},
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
    const std::vector<std::string> de_enteros = Paginas(caso.informe());
    ASSERT_EQ(caso.llenar(impresos), enteros);
    EXPECT_GE(enteros, vehiculos_);
    const std::vector<std::string> de_impresos = Paginas(caso.informe());
    EXPECT_EQ(de_impresos, de_enteros);
    if (caso.tipo == kListadoVehiculos) {
      EXPECT_GE(Imagenes(caso.informe()), 1);
    }
    // What the listing does not print stays out of its rows.
    calc::TTabla lista(ctx(), calc::TBase::Local, "ListaVehi");
    for (lista->First(); !lista->Eof(); lista->Next()) EXPECT_TRUE(lista.Campo("CARPETA_DOC").AsString().empty());
  }
}

// "Conductor + Imágenes del Estado" reads the pictures' folders only of
// the vehicles that name a picture: it prints the same pages as with every
// vehicle's folders, pictures found and missing, and a folder without a
// name stays out of its rows.
TEST_F(FlotaTest, TheStatePicturesListingReadsOnlyTheFoldersOfNamedPictures) {
  LlenarTextosVacios(ctx());
  const QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  const QString foto = EscribirFoto(carpeta);
  const std::string ruta = QFileInfo(foto).path().toStdString() + "/";
  const std::string nombre = QFileInfo(foto).fileName().toStdString();
  std::vector<int> sin_nombre;
  {
    calc::TTabla matriculas(ctx(), calc::TBase::Principal, "Matriculas");
    int n = 0;
    for (matriculas->First(); !matriculas->Eof(); matriculas->Next(), ++n) {
      if (n % 5 != 1 && n % 11 != 2) continue;
      matriculas->Edit();
      if (n % 5 == 1) {
        // A picture found, in the second place.
        matriculas.Campo("RUTA_FOTO_ESTADO_2").SetAsString(ruta);
        matriculas.Campo("NOM_FOTO_ESTADO_2").SetAsString(nombre);
      }
      if (n % 11 == 2) {
        // A folder with no picture's name.
        matriculas.Campo("RUTA_FOTO_ESTADO_4").SetAsString(ruta);
        matriculas.Campo("NOM_FOTO_ESTADO_4").Clear();
        bool alguna = false;
        for (int i = 1; i <= 15; ++i) {
          alguna = alguna || !matriculas.Campo("NOM_FOTO_ESTADO_" + std::to_string(i)).AsString().empty();
        }
        if (!alguna) sin_nombre.push_back(calc::Entero(matriculas.Campo("CODIGO")));
      }
      matriculas->Post();
    }
  }
  ASSERT_FALSE(sin_nombre.empty());
  TCriteriosInformes c;
  c.SoloMatriSel = false;
  const int filas = LlenarImagenesEstado(ctx(), c, {});
  EXPECT_GE(filas, vehiculos_);
  const std::vector<std::string> de_nombrados = Paginas(InformeImagenesVehi(ctx()));
  {
    // What nameless folders are left out of.
    calc::TTabla lista(ctx(), calc::TBase::Local, "ListaConductorVehi");
    for (lista->First(); !lista->Eof(); lista->Next()) {
      if (std::find(sin_nombre.begin(), sin_nombre.end(), calc::Entero(lista.Campo("MATRICULA"))) == sin_nombre.end())
        continue;
      for (int i = 1; i <= 15; ++i) {
        EXPECT_TRUE(lista.Campo("RUTA_FOTO_ESTADO_" + std::to_string(i)).AsString().empty()) << i;
      }
    }
  }
  // The same rows with every vehicle's folders, from its whole record.
  {
    calc::TTabla matriculas(ctx(), calc::TBase::Principal, "Matriculas");
    calc::TTabla lista(ctx(), calc::TBase::Local, "ListaConductorVehi");
    for (lista->First(); !lista->Eof(); lista->Next()) {
      ASSERT_TRUE(matriculas->Locate("CODIGO", calc::Entero(lista.Campo("MATRICULA"))));
      lista->Edit();
      for (int i = 1; i <= 15; ++i) {
        const std::string campo = "RUTA_FOTO_ESTADO_" + std::to_string(i);
        lista.Campo(campo).Assign(matriculas.Campo(campo));
      }
      lista->Post();
    }
  }
  const platform::report::PreparedReport de_enteros = InformeImagenesVehi(ctx());
  EXPECT_EQ(de_nombrados, Paginas(de_enteros));
  EXPECT_GE(Imagenes(de_enteros), vehiculos_ / 5);
}

}  // namespace vehreports::testing
